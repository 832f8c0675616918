// -vk info as the real binary on boards: the report of the host's lavapipe
// device held field by field against what a probe of the tests reads from
// the loader itself; drivers answering VK_INCOMPLETE, without devices or
// failing device creation (through the tests' fault layer); the Vulkan
// library missing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "harness/board.h"
#include "harness/host_drivers.h"
#include "vk_board.h"

namespace {

const char kHead[] = "VK test ..\nvk_info \n";

// Splits the text at line feeds. A trailing line feed adds no empty line, and empty text gives no
// lines.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

uint32_t version_of(const std::string& major, const std::string& minor, const std::string& patch) {
  // Packs the parts as major << 22 | minor << 12 | patch, the Vulkan version layout. For example,
  // 1.3.255 gives 4194304 + 12288 + 255 = 4206847.
  return static_cast<uint32_t>(std::stoul(major) << 22 | std::stoul(minor) << 12 | std::stoul(patch));
}

// A list of the report under its heading: what its entries are and how
// many the heading announced.
struct List {
  std::string kind;  // the probe's word for an entry ("" for the devices)
  long indent = 0;   // of the heading; entries are 3 further in
  // announced is the bracketed count in the heading, and found counts the entries read. close
  // compares the two.
  unsigned long announced = 0, found = 0;
  // An empty heading means no list is open.
  std::string heading;
};

// The report turned back into the probe's raw fields. Every line must have
// its place and indentation, and every heading's count must match the
// entries under it; what does not fit is kept as "unexpected ...".
class ReportReader {
 public:
  explicit ReportReader(const std::string& report) : lines_(lines_of(report)) {
    // read may consume lines beyond the current one (a layer's description, a queue family's two
    // detail lines) by advancing next_. At the end the inner list closes before the outer so that
    // each list's leftover count is checked.
    for (next_ = 0; next_ < lines_.size();) read(lines_[next_++]);
    close(&inner_);
    close(&outer_);
  }

  // One string per raw field in report order, compared whole against the probe's output.
  std::vector<std::string> fields;
  std::vector<std::string> featureNames;

 private:
  void read(const std::string& line) {
    // Groups: indentation, list name and announced count.
    static const std::regex heading(
        "( *)(Instance Extensions|Instance Layers|PhysicalDevices|Extensions|Layers) \\[([0-9]+)\\]:");
    static const std::regex extension("( +)(\\S+) \\(v([0-9]+)\\)");
    static const std::regex layer("( +)(\\S+) ([0-9]+)\\.([0-9]+)\\.([0-9]+)/([0-9]+)");
    std::smatch m;
    if (std::regex_match(line, m, heading)) {
      open(m.length(1), m[2], std::stoul(m[3]), line);
    } else if (std::regex_match(line, m, extension) && in_list(m.length(1), "extension")) {
      // The inner list (a layer's own extensions) is preferred when its indentation fits;
      // otherwise the entry belongs to the outer list.
      List& list = !inner_.heading.empty() && m.length(1) == inner_.indent + 3 ? inner_ : outer_;
      ++list.found;
      // Extensions of a layer carry the layer's name, e.g. "instance-layer-extension LAYER NAME
      // VERSION".
      const std::string owner = list.kind.find("layer") != std::string::npos ? layer_ + " " : "";
      fields.push_back(list.kind + " " + owner + m[2].str() + " " + m[3].str());
    } else if (std::regex_match(line, m, layer) && m.length(1) == outer_.indent + 3 &&
               outer_.kind.find("-layer") != std::string::npos) {
      // A new layer ends the previous layer's extension list and checks its count.
      close(&inner_);
      ++outer_.found;
      layer_ = m[2];
      const std::string description(m.length(1) + 3, ' ');
      // The layer's description is the next line, indented three beyond the layer name, and is
      // consumed here.
      const std::string text = next_ < lines_.size() ? lines_[next_++] : "";
      if (text.compare(0, description.size(), description) != 0) fields.push_back("unexpected " + text);
      // The field is still built when the indentation is wrong. The min keeps substr in range for
      // a line shorter than the indentation.
      fields.push_back(outer_.kind + " " + layer_ + " " + std::to_string(version_of(m[3], m[4], m[5])) + " " +
                       m[6].str() + " " + text.substr(std::min(description.size(), text.size())));
    } else if (outer_.kind.empty() && !outer_.heading.empty()) {
      // Inside PhysicalDevices the outer list has a heading but no kind, so every other line is a
      // device line.
      read_device_line(line);
    } else {
      fields.push_back("unexpected " + line);
    }
  }

  bool in_list(long indent, const char* kind) const {
    for (const List* list : {&inner_, &outer_}) {
      if (!list->heading.empty() && indent == list->indent + 3 &&
          list->kind.find(kind) != std::string::npos) {
        return true;
      }
    }
    return false;
  }

  void open(long indent, const std::string& name, unsigned long announced, const std::string& heading) {
    // An "Extensions" heading deeper than an open layer list is that layer's own list. The outer
    // list stays open so later layer lines still count against it.
    const bool underLayer = !outer_.heading.empty() && indent > outer_.indent && name == "Extensions" &&
                            outer_.kind.find("-layer") != std::string::npos;
    List list;
    list.indent = indent;
    list.announced = announced;
    list.heading = heading;
    if (underLayer) {
      close(&inner_);
      list.kind = outer_.kind + "-extension";
      inner_ = list;
      return;
    }
    close(&inner_);
    close(&outer_);
    // "Extensions" and "Layers" at indent 6 are device lists. Elsewhere they get no kind and are
    // reported, as is any other unknown heading except PhysicalDevices.
    const bool device = indent == 6;
    if (name == "Instance Extensions") list.kind = "instance-extension";
    if (name == "Instance Layers") list.kind = "instance-layer";
    if (name == "Extensions" && device) list.kind = "device-extension";
    if (name == "Layers" && device) list.kind = "device-layer";
    if (list.kind.empty() && name != "PhysicalDevices") fields.push_back("unexpected " + heading);
    outer_ = list;
  }

  // The entries under a heading must number what it announced.
  void close(List* list) {
    // Lists without a kind, as PhysicalDevices, are reset without a count check.
    if (!list->heading.empty() && !list->kind.empty() && list->found != list->announced) {
      fields.push_back("count mismatch: " + list->heading + " " + std::to_string(list->found));
    }
    *list = List{};
  }

  // Identity, heaps and types, queue families and features of a device.
  void read_device_line(const std::string& line) {
    static const std::regex device(
        "   \"(.*)\" \\((\\w+)\\) ([0-9]+)\\.([0-9]+)\\.([0-9]+)/(0x[0-9a-f]+|0) \\[([0-9a-f]{4,}):([0-9a-f]{4,})\\]");
    static const std::regex heap("      Heap ([0-9]+): ([0-9]+) MiB \\(0x([0-9a-f]+) B\\) (DEVICE_LOCAL|)");
    static const std::regex type(
        "         Type ([0-9]+):((?: DEVICE_LOCAL)?(?: HOST_VISIBLE)?(?: COHERENT)?(?: CACHED)?(?: LAZILY_ALLOCATED)?)");
    static const std::regex queue(
        "      Queue Family ([0-9]+): ([0-9]+)x ([G_][C_][T_][S_])\n"
        "         timestampValidBits: ([0-9]+)b\n"
        "         minImageTransferGranularity: \\(([0-9]+),([0-9]+),([0-9]+)\\)");
    static const std::regex feature("         (\\w+): (YES|NO)");
    static const char* const kTypeNames[] = {"OTHER", "INTEGRATED_GPU", "DISCRETE_GPU", "VIRTUAL_GPU", "CPU"};
    static const char* const kMemoryWords[] = {" DEVICE_LOCAL", " HOST_VISIBLE", " COHERENT", " CACHED",
                                               " LAZILY_ALLOCATED"};
    std::smatch m;
    // The current line joined with the next two, for a queue family's three-line entry. When fewer
    // than two lines remain, it is just the line.
    const std::string three = next_ + 1 < lines_.size() ? line + "\n" + lines_[next_] + "\n" + lines_[next_ + 1] : line;
    if (std::regex_match(line, m, device)) {
      ++outer_.found;
      int type = 0;
      while (type < 5 && m[2] != kTypeNames[type]) ++type;
      fields.push_back("device " + m[1].str());
      fields.push_back("device-type " + std::to_string(type));
      fields.push_back("device-api " + std::to_string(version_of(m[3], m[4], m[5])));
      fields.push_back("device-driver " + std::to_string(std::stoul(m[6], nullptr, 16)));
      fields.push_back("device-ids " + std::to_string(std::stoul(m[7], nullptr, 16)) + " " +
                       std::to_string(std::stoul(m[8], nullptr, 16)));
    } else if (std::regex_match(line, m, heap)) {
      heap_ = m[1];
      const unsigned long long size = std::stoull(m[3], nullptr, 16);
      // The MiB figure must equal the byte count shifted right by 20, e.g. 0x80000000 B gives 2048
      // MiB.
      if (std::stoull(m[2]) != size >> 20) fields.push_back("unexpected " + line);
      fields.push_back("heap " + heap_ + " " + std::to_string(size) + (m[4] == "" ? " 0" : " 1"));
    } else if (std::regex_match(line, m, type)) {
      unsigned flags = 0;
      // Bits follow the word order, DEVICE_LOCAL as 1 up to LAZILY_ALLOCATED as 16, the Vulkan
      // memory property bit values. A type belongs to the heap of the last heap line read.
      for (unsigned bit = 0; bit < 5; ++bit) {
        if (m[2].str().find(kMemoryWords[bit]) != std::string::npos) flags |= 1u << bit;
      }
      fields.push_back("memory-type " + m[1].str() + " " + heap_ + " " + std::to_string(flags));
    } else if (std::regex_match(three, m, queue)) {
      // Skips the two detail lines already matched in three.
      next_ += 2;
      unsigned flags = 0;
      for (unsigned bit = 0; bit < 4; ++bit) {
        // Positions G, C, T and S give bits 1, 2, 4 and 8, with "_" for absent. "GCT_" gives 7.
        if (m[3].str()[bit] != '_') flags |= 1u << bit;
      }
      fields.push_back("queue " + m[1].str() + " " + std::to_string(flags) + " " + m[2].str() + " " + m[4].str() +
                       " " + m[5].str() + " " + m[6].str() + " " + m[7].str());
    } else if (line == "      Features:") {
      features_ = "features";
    } else if (std::regex_match(line, m, feature)) {
      featureNames.push_back(m[1]);
      features_ += m[2] == "YES" ? " 1" : " 0";
      // After the 55th feature name the whole "features 1 0 ..." string becomes a single field,
      // matching the probe's one line.
      if (featureNames.size() == 55) fields.push_back(features_);
    } else {
      fields.push_back("unexpected " + line);
    }
  }

  std::vector<std::string> lines_;
  size_t next_ = 0;
  List outer_, inner_;
  std::string layer_, heap_, features_;
};

// The probe's fields, queue capabilities limited to the four the report
// names.
std::vector<std::string> probe_fields(const std::string& out) {
  std::vector<std::string> fields = lines_of(out);
  std::regex queue("queue ([0-9]+) ([0-9]+) (.*)");
  for (std::string& field : fields) {
    std::smatch m;
    if (std::regex_match(field, m, queue)) {
      // Keeps only the four low bits the report's letters can show: flags 0x47 become 7.
      field = "queue " + m[1].str() + " " + std::to_string(std::stoul(m[2]) & 0xF) + " " + m[3].str();
    }
  }
  return fields;
}

TEST(VkInfo, ReportMatchesTheDeviceReadIndependently) {
  ZYM_SKIP_IF_MISSING(vb::missing_vulkan_driver());
  vb::Board board("vn4830");
  install_build_file(board, "vk_probe", "/data/local/tmp/vk_probe");
  vb::Result probe = board.run({"/data/local/tmp/vk_probe"});
  ASSERT_EQ(probe.status, 0) << probe.err;
  vb::Result r = board.zym({"-vk", "info"});
  EXPECT_EQ(r.status, 0);
  // The banner must come first. sizeof kHead - 1 leaves out the terminating zero.
  ASSERT_EQ(r.out.compare(0, sizeof kHead - 1, kHead), 0) << r.out;
  ReportReader report(r.out.substr(sizeof kHead - 1));
  // Each field must match the probe's, in the same order.
  EXPECT_EQ(report.fields, probe_fields(probe.out));
  // The feature names, in the order of their structure.
  ASSERT_EQ(report.featureNames.size(), 55u);
  EXPECT_EQ(report.featureNames.front(), "robustBufferAccess");
  EXPECT_EQ(report.featureNames[20], "textureCompressionETC2");
  EXPECT_EQ(report.featureNames.back(), "inheritedQueries");
  // Indentation by level, as the report's readers know it.
  for (const char* line : {"\nPhysicalDevices [1]:\n   \"llvmpipe", "\n      Heap 0: ",
                           "\n      Queue Family 0: ", "\n         robustBufferAccess: ",
                           "\n      Layers [1]:\n         VK_LAYER_MESA_device_select "}) {
    EXPECT_NE(r.out.find(line), std::string::npos) << line;
  }
}

// A driver whose device-extension list grows between the count and the
// data call (the first data call answers VK_INCOMPLETE) still gives the
// whole list.
TEST(VkInfo, IncompleteAnswerStillGivesTheWholeList) {
  ZYM_SKIP_IF_MISSING(vb::missing_vulkan_driver());
  vb::Board board("vn4830");
  std::string plain;
  {
    // A pass-through run gives the baseline. The scope ends so the destructor clears the layer's
    // variables before the next layer sets its own.
    FaultLayer layer(board, "none");
    plain = board.zym({"-vk", "info"}).out;
  }
  FaultLayer layer(board, "incomplete");
  vb::Result r = board.zym({"-vk", "info"});
  EXPECT_EQ(r.status, 0) << r.err;
  // The device's extension list must appear whole, with all 101 entries.
  EXPECT_NE(r.out.find("      Extensions [101]:\n"), std::string::npos);
  EXPECT_EQ(r.out, plain);
}

TEST(VkInfo, FailuresOfTheDriver) {
  ZYM_SKIP_IF_MISSING(vb::missing_vulkan_driver());
  vb::Board board("vn4830");
  {
    FaultLayer layer(board, "device");
    vb::Result r = board.zym({"-vk", "info"});
    // A failed device creation exits with 1 after the banner.
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, kHead);  // nothing of the report
    EXPECT_EQ(r.err, "vkCreateDevice failed: VK_ERROR_INITIALIZATION_FAILED (-3)\n");
  }
  const std::string noDevice =
      "Device not support vulkan, if your soc is 4820, 4810 or other soc can support vulkan, please "
      "update GPU driver. \n";
  FaultLayer layer(board, "no-device");
  vb::Result r = board.zym({"-vk", "info"});
  EXPECT_EQ(r.status, 0);
  // The no-device message must close the output, directly after an empty PhysicalDevices heading.
  EXPECT_TRUE(std::regex_search(r.out, std::regex("\nPhysicalDevices \\[0\\]:\n" + noDevice + "$"))) << r.out;
  // The triangle test is skipped after the check has said why (no display
  // is needed to get there).
  unsetenv("DISPLAY");
  r = board.zym({"-vk", "test"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "VK test ..\nvk_test \n" + noDevice);
}

TEST(VkInfo, LibraryMissing) {
  vb::Board board("vn4830");
  unsetenv("DISPLAY");
  // Each run hides the host's loader only inside its own mount namespace, so the board itself is
  // untouched.
  auto without_loader = [&](const char* command) { return run_without_loader(board, {"-vk", command}); };
  const std::string unavailable =
      "Vulkan is unavailable, please checkout whether libvulkan.so(in path: /system/lib64/) exist \n";
  vb::Result r = without_loader("info");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, kHead + unavailable);
  // The missing library is reported on stdout only.
  EXPECT_EQ(r.err, "");
  r = without_loader("test");
  EXPECT_EQ(r.status, 0) << r.err;
  // test prints the shared message and then its own, the second without a line feed.
  EXPECT_EQ(r.out, "VK test ..\nvk_test \n" + unavailable + "Vulkan is unavailable, install vulkan and re-start");
}

}  // namespace
