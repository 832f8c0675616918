/*
 * Imitates how the kernel handles writes to the board's frequency, thermal and Mali power nodes.
 * Their state is kept as ordinary files under the board's /sys descriptor. KernelNodes looks a
 * path up in an fnmatch rule table, and the first matching rule decides whether the node is
 * modelled and which store function handles a write. Store functions read only the first word
 * written and refuse bad values with -EINVAL. They rewrite the node and the nodes that depend on
 * it, such as the current-frequency nodes when the governor changes.
 */
#include "kernel_nodes.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <fnmatch.h>
#include <sstream>
#include <unistd.h>
#include <vector>

namespace vboard {

namespace {

// ---- the node files, relative to the board's /sys ----

bool readText(int sys, const std::string& path, std::string* text) {
  // Returns false when the file cannot be opened or a read fails; n ends at 0 only after a clean
  // end of file.
  const int fd = openat(sys, path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  text->clear();
  char buf[4096];
  ssize_t n;
  while ((n = read(fd, buf, sizeof buf)) > 0) text->append(buf, static_cast<size_t>(n));
  close(fd);
  return n == 0;
}

// Replaces the text of an existing file (a node removed by a fault stays
// removed).
void writeText(int sys, const std::string& path, const std::string& text) {
  const int fd = openat(sys, path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  if (fd < 0) return;
  if (write(fd, text.data(), text.size()) < 0) {
    // The node keeps its old text; nothing else depends on it.
  }
  close(fd);
}

std::vector<std::string> words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// The kernel reads a written word up to the first white space.
std::string firstWord(const std::string& text) {
  const std::vector<std::string> w = words(text);
  return w.empty() ? "" : w[0];
}

bool parseUnsigned(const std::string& text, unsigned long* value) {
  const std::string word = firstWord(text);
  // A leading minus is refused, because strtoul would otherwise accept "-1" and wrap it to the
  // largest value. Trailing characters, as in "12abc", and values that overflow (ERANGE) also
  // fail.
  if (word.empty() || word[0] == '-') return false;
  char* end = nullptr;
  errno = 0;
  *value = std::strtoul(word.c_str(), &end, 10);
  return errno == 0 && *end == '\0';
}

std::vector<unsigned long> frequencies(int sys, const std::string& path) {
  std::string text;
  std::vector<unsigned long> out;
  if (!readText(sys, path, &text)) return out;
  for (const std::string& w : words(text)) {
    unsigned long f;
    // Words that are not numbers, and zeros, are skipped, so "100 x 0 200" gives {100, 200}.
    if (parseUnsigned(w, &f) && f != 0) out.push_back(f);
  }
  return out;
}

// Drops the last component: "a/b/c" gives "a/b".
std::string dirOf(const std::string& path) { return path.substr(0, path.rfind('/')); }

bool offered(int sys, const std::string& listPath, const std::string& word) {
  std::string list;
  if (word.empty() || !readText(sys, listPath, &list)) return false;
  for (const std::string& w : words(list))
    if (w == word) return true;
  return false;
}

// ---- frequency domains: a cpufreq policy or a devfreq device ----

struct FreqDomain {
  const char* governor;
  const char* governors;    // the governors it offers
  const char* frequencies;  // its operating points
  const char* current[2];   // nodes showing the current frequency
  const char* setspeed;     // the userspace governor's frequency node
  const char* idleSetspeed; // what setspeed reads under other governors
};

// Both tables name the same roles with each subsystem's node names. devfreq has no idle text, so a
// governor change never rewrites its set_freq node.
const FreqDomain kCpufreq = {"scaling_governor", "scaling_available_governors",
                             "scaling_available_frequencies", {"cpuinfo_cur_freq", "scaling_cur_freq"},
                             "scaling_setspeed", "<unsupported>"};
const FreqDomain kDevfreq = {"governor", "available_governors", "available_frequencies",
                             {"cur_freq", "target_freq"}, "userspace/set_freq", nullptr};

std::string currentOf(int sys, const std::string& dir, const FreqDomain& d) {
  std::string text;
  // Only the first current node is read; setCurrent keeps both nodes equal.
  readText(sys, dir + "/" + d.current[0], &text);
  return firstWord(text);
}

void setCurrent(int sys, const std::string& dir, const FreqDomain& d, unsigned long hz) {
  for (const char* node : d.current) writeText(sys, dir + "/" + node, std::to_string(hz) + "\n");
}

// Where a governor leaves the clock: the fixed ones at an end of the table,
// userspace where it was, the dynamic ones at the lowest point (the board is
// idle).
void applyGovernor(int sys, const std::string& dir, const FreqDomain& d, const std::string& governor) {
  const std::vector<unsigned long> f = frequencies(sys, dir + "/" + d.frequencies);
  if (f.empty()) return;
  const unsigned long lowest = *std::min_element(f.begin(), f.end());
  const unsigned long highest = *std::max_element(f.begin(), f.end());
  // With points {400000, 200000, 800000}, performance sets 800000, userspace leaves the current
  // value, and any other offered governor sets 200000.
  if (governor == "performance")
    setCurrent(sys, dir, d, highest);
  else if (governor != "userspace")
    setCurrent(sys, dir, d, lowest);
}

int storeGovernor(int sys, const std::string& dir, const FreqDomain& d, const std::string& value) {
  const std::string governor = firstWord(value);
  // The governor must be one word of the domain's available list. An empty write gives an empty
  // word, which offered refuses.
  if (!offered(sys, dir + "/" + d.governors, governor)) return -EINVAL;
  writeText(sys, dir + "/" + d.governor, governor + "\n");
  applyGovernor(sys, dir, d, governor);
  // For cpufreq, setspeed then shows the current frequency under userspace and the idle text under
  // any other governor.
  if (d.idleSetspeed != nullptr)
    writeText(sys, dir + "/" + d.setspeed,
              (governor == "userspace" ? currentOf(sys, dir, d) : d.idleSetspeed) + std::string("\n"));
  return 0;
}

// The userspace governor runs at the lowest operating point at or above the
// wanted frequency (the highest one when the wish is above them all).
int storeSetspeed(int sys, const std::string& dir, const FreqDomain& d, const std::string& value) {
  std::string governor;
  readText(sys, dir + "/" + d.governor, &governor);
  unsigned long wanted;
  // A set-speed write is refused unless the stored governor is userspace, or when the value is not
  // an unsigned number.
  if (firstWord(governor) != "userspace" || !parseUnsigned(value, &wanted)) return -EINVAL;
  const std::vector<unsigned long> f = frequencies(sys, dir + "/" + d.frequencies);
  unsigned long chosen = wanted;
  // With points {200, 400, 800}: a wish of 300 chooses 400, a wish of 400 chooses 400, and a wish
  // of 900 keeps the starting maximum of 800. With an empty table the wish is used as it is.
  if (!f.empty()) {
    chosen = *std::max_element(f.begin(), f.end());
    for (unsigned long point : f)
      if (point >= wanted && point < chosen) chosen = point;
  }
  // The setspeed node keeps the wish while the current nodes get the chosen point, so after
  // writing 300, setspeed reads 300 and the current nodes read 400.
  writeText(sys, dir + "/" + d.setspeed, std::to_string(wanted) + "\n");
  setCurrent(sys, dir, d, chosen);
  return 0;
}

// ---- the node table ----

using Store = int (*)(int sys, const std::string& path, const std::string& value);

int cpuGovernor(int sys, const std::string& path, const std::string& value) {
  return storeGovernor(sys, dirOf(path), kCpufreq, value);
}
int cpuSetspeed(int sys, const std::string& path, const std::string& value) {
  return storeSetspeed(sys, dirOf(path), kCpufreq, value);
}
int devfreqGovernor(int sys, const std::string& path, const std::string& value) {
  return storeGovernor(sys, dirOf(path), kDevfreq, value);
}
int devfreqSetFreq(int sys, const std::string& path, const std::string& value) {
  // set_freq lies in the userspace/ subdirectory, so the device directory is two levels up.
  return storeSetspeed(sys, dirOf(dirOf(path)), kDevfreq, value);
}

int thermalPolicy(int sys, const std::string& path, const std::string& value) {
  const std::string policy = firstWord(value);
  if (!offered(sys, dirOf(path) + "/available_policies", policy)) return -EINVAL;
  writeText(sys, path, policy + "\n");
  return 0;
}

int coolingState(int sys, const std::string& path, const std::string& value) {
  unsigned long state;
  // Any unsigned number is accepted and written back in canonical form, so " 007" is stored as
  // "7".
  if (!parseUnsigned(value, &state)) return -EINVAL;
  writeText(sys, path, std::to_string(state) + "\n");
  return 0;
}

// The Mali driver lists its policies with the active one in brackets.
int maliPowerPolicy(int sys, const std::string& path, const std::string& value) {
  const std::string wanted = firstWord(value);
  std::string listed;
  if (!readText(sys, path, &listed)) return -EINVAL;
  std::string text;
  bool known = false;
  for (std::string w : words(listed)) {
    // Brackets are stripped from every listed name and put back only around the wanted one:
    // writing "slow" to "[fast] slow" gives "fast [slow]". A name that is not listed leaves the
    // file unchanged.
    if (w.size() > 2 && w.front() == '[' && w.back() == ']') w = w.substr(1, w.size() - 2);
    known = known || w == wanted;
    text += (text.empty() ? "" : " ") + (w == wanted ? "[" + w + "]" : w);
  }
  if (!known) return -EINVAL;
  writeText(sys, path, text + "\n");
  return 0;
}

struct NodeRule {
  const char* pattern;  // the node's path below /sys, as an fnmatch pattern
  Store store;          // nullptr: read-only
};

#define CPUFREQ "devices/system/cpu/cpu[0-9]*/cpufreq/"
#define DEVFREQ "devices/platform/*/devfreq/*/"
#define THERMAL "class/thermal/thermal_zone[0-9]*/"

// ruleFor takes the first match in this order. With FNM_PATHNAME, a * or bracket never matches a
// slash, so each pattern matches nodes only at exactly its depth.
const NodeRule kRules[] = {
    {CPUFREQ "scaling_governor", cpuGovernor},
    {CPUFREQ "scaling_setspeed", cpuSetspeed},
    {CPUFREQ "scaling_available_governors", nullptr},
    {CPUFREQ "scaling_available_frequencies", nullptr},
    {CPUFREQ "cpuinfo_cur_freq", nullptr},
    {CPUFREQ "scaling_cur_freq", nullptr},
    {DEVFREQ "governor", devfreqGovernor},
    {DEVFREQ "userspace/set_freq", devfreqSetFreq},
    {DEVFREQ "available_governors", nullptr},
    {DEVFREQ "available_frequencies", nullptr},
    {DEVFREQ "cur_freq", nullptr},
    {DEVFREQ "target_freq", nullptr},
    {DEVFREQ "load", nullptr},
    {THERMAL "policy", thermalPolicy},
    {THERMAL "cdev[0-9]*/cur_state", coolingState},
    {THERMAL "available_policies", nullptr},
    {THERMAL "type", nullptr},
    {THERMAL "temp", nullptr},
    {THERMAL "cdev[0-9]*/type", nullptr},
    {"devices/platform/*/power_policy", maliPowerPolicy},
    {"devices/platform/*/utilisation", nullptr},
};

#undef CPUFREQ
#undef DEVFREQ
#undef THERMAL

const NodeRule* ruleFor(const std::string& path) {
  for (const NodeRule& rule : kRules)
    if (fnmatch(rule.pattern, path.c_str(), FNM_PATHNAME) == 0) return &rule;
  return nullptr;
}

}  // namespace

bool KernelNodes::isNode(const std::string& path) const { return ruleFor(path) != nullptr; }

bool KernelNodes::writable(const std::string& path) const {
  const NodeRule* rule = ruleFor(path);
  return rule != nullptr && rule->store != nullptr;
}

int KernelNodes::store(const std::string& path, const std::string& value) const {
  const NodeRule* rule = ruleFor(path);
  // An unknown path and a read-only node both give -EACCES.
  if (rule == nullptr || rule->store == nullptr) return -EACCES;
  return rule->store(sys_, path, value);
}

}  // namespace vboard
