// Kernel behaviour of the board's cpufreq, devfreq, thermal and GPU power
// nodes. The nodes keep their state in the board's own files (so it lasts
// from one `vboard run` to the next and tests read it from the host); what a
// write does to them, and which writes the kernel refuses, is decided here.
#pragma once

#include <string>

namespace vboard {

class KernelNodes {
 public:
  // sysDir: a descriptor of the board's /sys tree; paths below are relative
  // to it ("devices/system/cpu/cpu0/cpufreq/scaling_governor").
  explicit KernelNodes(int sysDir) : sys_(sysDir) {}

  // True for the nodes modelled here: they read as one page and never
  // truncate.
  bool isNode(const std::string& path) const;
  // True for a modelled node that takes writes.
  bool writable(const std::string& path) const;
  // Applies a write of `value` (as written, line feed or not); 0 or -errno
  // (EINVAL for a value the kernel would refuse, EACCES for a read-only node).
  int store(const std::string& path, const std::string& value) const;

 private:
  int sys_;
};

}  // namespace vboard
