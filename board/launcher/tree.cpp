/*
 * Builds the board's file tree from a loaded Profile: buildTree walks the operations in order,
 * finds each directive in kDirectives and calls its handler with a Builder holding the board, the
 * profile and the current "file:line". Handlers parse their arguments with firstWord, words and
 * number and write under the board's root through board.host. Operations run in profile order, so
 * a later one overwrites an earlier one at the same path, and each clk appends a row to the
 * summary the first one began. Any bad argument throws Error naming the operation's location.
 */
#include "tree.h"

#include "error.h"
#include "fsutil.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <vector>

namespace vboard {

namespace {

const char kGpuDriverFile[] = "libgpu_driver.so";

struct Builder {
  const BoardDir& board;
  const Profile& profile;
  // buildTree sets this before each handler, so every Error a handler throws names its operation.
  std::string where;  // location of the operation being applied

  std::string host(const std::string& inside) const { return board.host(inside); }
  std::string source(const std::string& name) const { return sourceDir() + "/files/" + name; }
  // There is no default: a directive that needs a variable, as clk needs kernel, fails at its own
  // line when the profile never set it.
  std::string var(const std::string& name) const {
    const auto it = profile.vars.find(name);
    if (it == profile.vars.end()) throw Error(where + ": the profile does not set " + name);
    return it->second;
  }
};

std::vector<std::string> words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> out;
  // Splits on any run of whitespace; blank text gives no words.
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// Splits "PATH REST..." and insists on a path.
std::string pathAndRest(const Builder& b, const std::string& args, std::string* rest) {
  const std::string path = firstWord(args, rest);
  if (path.empty()) throw Error(b.where + ": missing path");
  return path;
}

unsigned long number(const Builder& b, const std::string& text, int base) {
  char* end = nullptr;
  const unsigned long value = std::strtoul(text.c_str(), &end, base);
  // Rejects empty text and any trailing character: "1f" in base 16 gives 31, while "12a" in base
  // 10 throws.
  if (text.empty() || *end != '\0') throw Error(b.where + ": not a number: " + text);
  return value;
}

std::string format(const Builder& b, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
std::string format(const Builder& b, const char* fmt, ...) {
  char buf[256];
  va_list ap;
  va_start(ap, fmt);
  const int n = vsnprintf(buf, sizeof buf, fmt, ap);
  va_end(ap);
  // Text that would not fit in 255 characters is an error instead of being cut short.
  if (n < 0 || static_cast<size_t>(n) >= sizeof buf) throw Error(b.where + ": line too long");
  return buf;
}

void opNode(const Builder& b, const std::string& args) {
  std::string text;
  // All text after the path, inner spaces kept, becomes the file with one line feed added: "node
  // /sys/x 1 2" writes "1 2\n".
  const std::string path = pathAndRest(b, args, &text);
  writeFile(b.host(path), text + "\n");
}

void opDir(const Builder& b, const std::string& args) {
  makeDirs(b.host(pathAndRest(b, args, nullptr)));
}

void opLink(const Builder& b, const std::string& args) {
  std::string target;
  const std::string path = b.host(pathAndRest(b, args, &target));
  if (target.empty()) throw Error(b.where + ": link needs a target");
  // The parent directories are made and any entry at the path removed first, since symlink fails
  // on an existing path.
  makeDirs(path.substr(0, path.rfind('/')));
  unlink(path.c_str());
  if (symlink(target.c_str(), path.c_str()) != 0) throw sysError(b.where + ": symlink " + path);
}

// PATH FILE: a verbatim copy of FILE (keeping its mode) from the directory
// the directive names.
void copyInto(const Builder& b, const std::string& args, const std::string& from) {
  std::string name;
  const std::string path = pathAndRest(b, args, &name);
  const std::string source = from + "/" + name;
  struct stat st;
  if (stat(source.c_str(), &st) != 0) throw sysError(b.where + ": " + source);
  // Only the permission, setuid, setgid and sticky bits of the source carry over.
  writeFile(b.host(path), readFile(source), st.st_mode & 07777);
}

void opCopy(const Builder& b, const std::string& args) { copyInto(b, args, sourceDir() + "/files"); }

// What the tool's build made (the Vulkan test's shaders).
void opBuilt(const Builder& b, const std::string& args) { copyInto(b, args, toolBuildDir()); }

void opTemplate(const Builder& b, const std::string& args) {
  std::string name;
  const std::string path = pathAndRest(b, args, &name);
  // Loading ends before building starts, so the template sees every variable the profile set
  // anywhere; its own name is the location in expansion errors.
  writeFile(b.host(path), expand(readFile(b.source(name)), b.profile.vars, name));
}

void opProp(const Builder& b, const std::string& args) {
  std::string value;
  const std::string name = pathAndRest(b, args, &value);
  // A name with '/' is refused, so each property is a single file of /vboard/props, the directory
  // serve reads for its banner; the value gets no line feed.
  if (name.find('/') != std::string::npos) throw Error(b.where + ": bad property name " + name);
  writeFile(b.host("/vboard/props/" + name), value);
}

// Registers are kept one file each, named by the address in eight lower-case
// hexadecimal digits and holding the value the same way; the io tool reads
// and writes them in this form.
void opIo(const Builder& b, const std::string& args) {
  const std::vector<std::string> w = words(args);
  if (w.size() != 2) throw Error(b.where + ": io needs ADDR VALUE");
  // "io 1000 ff" writes the file /vboard/io/00001000 holding "000000ff\n".
  const std::string name = format(b, "%08lx", number(b, w[0], 16));
  writeFile(b.host("/vboard/io/" + name), format(b, "%08lx\n", number(b, w[1], 16)));
}

// Clock summary layouts of the two kernel generations: 4.19 added the
// protect count (so the rate moved from the fourth to the fifth column) and
// the duty cycle.
struct ClkLayout {
  const char* kernel;
  const char* header;
  bool protectColumn;
};

// Chosen by exact match of the profile's kernel variable against the kernel field.
const ClkLayout kClkLayouts[] = {
    {"4.4",
     "   clock                         enable_cnt  prepare_cnt        rate   accuracy   phase\n"
     "----------------------------------------------------------------------------------------\n",
     false},
    {"4.19",
     "                                 enable  prepare  protect                                duty\n"
     "   clock                          count    count    count        rate   accuracy phase  cycle\n"
     "---------------------------------------------------------------------------------------------\n",
     true},
};

void opClk(const Builder& b, const std::string& args) {
  const std::vector<std::string> w = words(args);
  if (w.size() != 3) throw Error(b.where + ": clk needs DEPTH NAME RATE");
  const int depth = static_cast<int>(number(b, w[0], 10));
  const unsigned long rate = number(b, w[2], 10);
  const std::string kernel = b.var("kernel");
  const ClkLayout* layout = nullptr;
  for (const ClkLayout& l : kClkLayouts)
    if (kernel == l.kernel) layout = &l;
  if (!layout) throw Error(b.where + ": no clock summary layout for kernel " + kernel);

  // Each level of depth adds three columns of indent and takes three from the name, so the two
  // always span 31 columns: depth 0 gives 1 and 30, depth 2 gives 7 and 24.
  const int indent = depth * 3 + 1, width = 30 - depth * 3;
  // A clock at rate 0 shows enable and prepare counts of 0, any other rate 1.
  const int count = rate ? 1 : 0;
  const std::string row =
      layout->protectColumn
          ? format(b, "%*s%-*s %7d %8d %8d %11lu %10d %5d %6d\n", indent, "", width, w[1].c_str(),
                   count, count, 0, rate, 0, 0, 50000)
          : format(b, "%*s%-*s %11d %12d %11lu %10d %-3d\n", indent, "", width, w[1].c_str(), count,
                   count, rate, 0, 0);
  const std::string path = b.host("/sys/kernel/debug/clk/clk_summary");
  // The first clk starts the file with its layout's header; each later one appends its row, so
  // rows follow profile order.
  const std::string before = present(path) ? readFile(path) : layout->header;
  writeFile(path, before + row);
}

void opRegulator(const Builder& b, const std::string& args) {
  const std::vector<std::string> w = words(args);
  if (w.size() < 2) throw Error(b.where + ": regulator needs NAME UV [CONSUMER...]");
  const std::string dir = "/sys/kernel/debug/regulator/" + w[0];
  std::string consumers;
  // Consumers go one per line, and both counts equal their number: "regulator vdd 800000 gpu cpu"
  // writes voltage "800000\n" and use_count "2\n".
  for (size_t i = 2; i < w.size(); ++i) consumers += w[i] + "\n";
  writeFile(b.host(dir + "/voltage"), std::to_string(number(b, w[1], 10)) + "\n");
  writeFile(b.host(dir + "/consumers"), consumers);
  writeFile(b.host(dir + "/use_count"), std::to_string(w.size() - 2) + "\n");
  writeFile(b.host(dir + "/open_count"), std::to_string(w.size() - 2) + "\n");
}

void opDevice(const Builder& b, const std::string& args) {
  const std::vector<std::string> names = words(args);
  if (names.empty()) throw Error(b.where + ": device needs a name");
  for (const std::string& name : names) {
    const std::string dir = "/sys/devices/platform/" + name;
    // Each named device starts runtime-suspended with automatic power control.
    writeFile(b.host(dir + "/power/control"), "auto\n");
    writeFile(b.host(dir + "/power/runtime_status"), "suspended\n");
  }
}

// A character device node; the preloaded interposer emulates the device
// of its major number.
void opChardev(const Builder& b, const std::string& args) {
  std::string numbers;
  const std::string path = b.host(pathAndRest(b, args, &numbers));
  const std::vector<std::string> w = words(numbers);
  if (w.size() != 2) throw Error(b.where + ": chardev needs PATH MAJOR MINOR");
  makeDirs(path.substr(0, path.rfind('/')));
  unlink(path.c_str());
  // Major and minor are read in decimal; the node is made mode 0666 after any old entry is
  // removed.
  const dev_t device = makedev(number(b, w[0], 10), number(b, w[1], 10));
  if (mknod(path.c_str(), S_IFCHR | 0666, device) != 0) throw sysError(b.where + ": mknod " + path);
}

// CPU numbers of a kernel CPU list ("0-3", "0-3,6").
std::vector<unsigned long> cpuList(const Builder& b, const std::string& text) {
  std::vector<unsigned long> cpus;
  std::istringstream in(text);
  for (std::string range; std::getline(in, range, ',');) {
    const size_t dash = range.find('-');
    const unsigned long first = number(b, range.substr(0, dash), 10);
    const unsigned long last = dash == std::string::npos ? first : number(b, range.substr(dash + 1), 10);
    // "0-3,6" gives 0, 1, 2, 3 and 6; CPUs of 32 or more, or a range that runs backwards, are
    // refused.
    if (last >= 32 || first > last) throw Error(b.where + ": bad CPU list " + text);
    for (unsigned long c = first; c <= last; ++c) cpus.push_back(c);
  }
  return cpus;
}

// Each CPU's topology directory as the arm64 kernel shows it: the clusters
// are the packages, each core its own thread. ARGS are the CPUs and the
// first CPU of each cluster ("0-7 0 4").
void opCpuTopology(const Builder& b, const std::string& args) {
  const std::vector<std::string> w = words(args);
  if (w.size() < 2) throw Error(b.where + ": cputopology needs CPUS FIRST...");
  const std::vector<unsigned long> cpus = cpuList(b, w[0]);
  std::vector<unsigned long> starts;
  for (size_t i = 1; i < w.size(); ++i) starts.push_back(number(b, w[i], 10));
  // Starts are taken in the given order; the first CPU must not lie before the first cluster.
  if (starts.front() > cpus.front()) throw Error(b.where + ": no cluster holds cpu" + std::to_string(cpus.front()));
  // Hex digits of the sibling masks, from the highest CPU: with CPUs 0-7, (7 + 4) / 4 gives 2, so
  // masks print as "0f" and "f0".
  const int digits = static_cast<int>((cpus.back() + 4) / 4);
  for (const unsigned long cpu : cpus) {
    // A CPU's cluster is the last start not above it: with "0-7 0 4", cpu5 is in cluster 1 with
    // core_id 1.
    size_t cluster = 0;
    while (cluster + 1 < starts.size() && starts[cluster + 1] <= cpu) ++cluster;
    // The cluster's CPUs are those from its start up to the next start; for cpu5 they give mask f0
    // and list "4-7".
    unsigned long siblings = 0, first = cpu, last = cpu;
    for (const unsigned long other : cpus) {
      const bool before = other < starts[cluster];
      const bool after = cluster + 1 < starts.size() && other >= starts[cluster + 1];
      if (before || after) continue;
      siblings |= 1ul << other;
      first = std::min(first, other);
      last = std::max(last, other);
    }
    const std::string dir = "/sys/devices/system/cpu/cpu" + std::to_string(cpu) + "/topology/";
    writeFile(b.host(dir + "physical_package_id"), format(b, "%zu\n", cluster));
    writeFile(b.host(dir + "core_id"), format(b, "%lu\n", cpu - starts[cluster]));
    writeFile(b.host(dir + "core_siblings"), format(b, "%0*lx\n", digits, siblings));
    writeFile(b.host(dir + "core_siblings_list"), format(b, "%lu-%lu\n", first, last));
    // Each core is its own thread, so its thread siblings are only itself.
    writeFile(b.host(dir + "thread_siblings"), format(b, "%0*lx\n", digits, 1ul << cpu));
    writeFile(b.host(dir + "thread_siblings_list"), format(b, "%lu\n", cpu));
  }
}

// The GPU driver library (platform/gpu_driver, built with the tool)
// installed at PATH, where the board's vendor puts its driver.
void opGpuDriver(const Builder& b, const std::string& args) {
  const std::string path = pathAndRest(b, args, nullptr);
  const std::string library = toolBuildDir() + "/" + kGpuDriverFile;
  // The library must already be built; it is installed executable at PATH.
  if (!present(library)) throw Error(b.where + ": " + library + " is not built");
  writeFile(b.host(path), readFile(library), 0755);
}

struct Directive {
  const char* name;
  void (*apply)(const Builder&, const std::string&);
};

// buildTree searches this table by exact directive name.
const Directive kDirectives[] = {
    {"node", opNode}, {"dir", opDir},   {"link", opLink}, {"copy", opCopy},
    {"template", opTemplate}, {"prop", opProp}, {"io", opIo}, {"clk", opClk},
    {"regulator", opRegulator}, {"device", opDevice}, {"chardev", opChardev},
    {"cputopology", opCpuTopology}, {"gpudriver", opGpuDriver},
    {"built", opBuilt},
};

}  // namespace

void buildTree(const BoardDir& board, const Profile& profile) {
  Builder b{board, profile, ""};
  for (const Op& op : profile.ops) {
    b.where = op.where;
    const Directive* found = nullptr;
    for (const Directive& d : kDirectives)
      if (op.directive == d.name) found = &d;
    // Operations before an unknown one have already written their files when this throws.
    if (!found) throw Error(op.where + ": unknown directive " + op.directive);
    found->apply(b, op.args);
  }
}

}  // namespace vboard
