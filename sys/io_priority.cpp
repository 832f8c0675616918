/*
 * Reads, translates and sets the bus-priority registers of the platform's memory masters by
 * running the board's io tool through the shell. Each master owns three consecutive texts in
 * platform.qosLines (module name, device, register address), indexed by io. Reading wakes every
 * master that has a device, writes each register's io output after an "[i]: name:" label into
 * io_priority.txt, releases power control, and then hands off to translate_io_priority. Setting
 * one register wraps the io write in the same on/auto power control.
 */
#include "sys/io_priority.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/capture.h"
#include "common/fixed_format.h"
#include "common/node.h"
#include "common/shell.h"
#include "common/work_dirs.h"

namespace {

// A master's three texts in the bus-priority line table.
const char* module_name(const Platform& platform, int io) { return platform.qosLines[io * 3]; }
const char* device_name(const Platform& platform, int io) { return platform.qosLines[io * 3 + 1]; }
const char* register_address(const Platform& platform, int io) { return platform.qosLines[io * 3 + 2]; }

// A device text containing "null" marks a master with no platform device, whose power control is
// left alone.
bool has_device(const Platform& platform, int io) { return std::strstr(device_name(platform, io), "null") == nullptr; }

void power_ctl(const Platform& platform, int io, const char* word) {
  do_system("echo %s > /sys/devices/platform/%s/power/control", word, device_name(platform, io));
}

// Path of a file in the dump directory, or false (with a message) when it
// does not fit the tool's path buffer.
bool dump_file(char (&path)[100], const char* name) {
  return fixed_format(path, sizeof path, "path", "%s/%s", zy_m_path_dumpInfo, name);
}

}  // namespace

bool dev_mem_readable() {
  int fd = open("/dev/mem", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  close(fd);
  return true;
}

void power_ctl_modules(const Platform& platform, const char* word) {
  for (int io = 0; io < platform.qosLineCount; ++io) {
    if (has_device(platform, io)) power_ctl(platform, io, word);
  }
}

void io_qos_set(const Platform& platform, int io, int p) {
  if (has_device(platform, io)) power_ctl(platform, io, "on");
  // The two-bit priority goes into bits 0-1 and into bits 2-3: p = 1 gives 0x05, p = 3 gives 0x0f.
  const int value = p | (p << 2);
  const int status = do_system("io %s 0x%02x", register_address(platform, io), value);
  // Power control returns to auto before the status is checked, so the master is released even
  // after a failed write.
  if (has_device(platform, io)) power_ctl(platform, io, "auto");
  // The io tool missing or failing wrote nothing.
  if (status != 0) {
    std::printf("\nERR:io_qos set failed !!!  \n");
    std::printf("The command io %s 0x%02x failed with status %d\n", register_address(platform, io), value,
                WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status));
    return;
  }
  std::printf("io_qos set SUCCESS !!!\n");
}

int get_io_priority(const Platform& platform) {
  // Both listings are rewritten from empty files: a listing that cannot be
  // written this run is reported, never translated or shown as this run's.
  char listing[100], translated[100];
  // The checks short-circuit: a path that does not fit returns before either file is emptied.
  if (!dump_file(listing, "io_priority.txt") || !dump_file(translated, "translate_io_priority.txt") ||
      !empty_capture(listing) || !empty_capture(translated))
    return kListingNotWritten;
  if (!dev_mem_readable()) {
    std::printf("The file=/dev/mem cann't open \n");
    // io_priority.txt gets the marker line as well, so a later translate_io_priority finds "No
    // such file" on its first line and reports it instead of translating.
    do_system("echo No such file on /dev/mem > %s/io_priority.txt", zy_m_path_dumpInfo);
    if (!capture_line(translated, "echo No such file on /dev/mem > %s/translate_io_priority.txt",
                      zy_m_path_dumpInfo))
      return kListingNotWritten;
    return -1;
  }
  power_ctl_modules(platform, "on");
  for (int io = 0; io < platform.qosLineCount; ++io) {
    // The first master truncates the listing with > and later ones append; \c keeps io's output on
    // the same line as the label.
    do_system("echo -e '[%d]: %15s: \\c' %s %s/io_priority.txt", io, module_name(platform, io),
              io == 0 ? ">" : ">>", zy_m_path_dumpInfo);
    do_system("io %s >> %s/io_priority.txt ", register_address(platform, io), zy_m_path_dumpInfo);
  }
  power_ctl_modules(platform, "auto");
  return translate_io_priority(platform) ? 0 : kListingNotWritten;
}

void show_io_priority(const Platform& platform, const char* between) {
  int status = get_io_priority(platform);
  std::printf("%s", between);
  if (status != kListingNotWritten) do_system("cat %s/translate_io_priority.txt", zy_m_path_dumpInfo);
}

std::vector<std::string> split_readings(const std::string& text, int count) {
  std::vector<std::string> entries(count);
  size_t from = 0;
  for (int io = 0; io < count; ++io) {
    // Searching from the previous label keeps the order. A missing label leaves its entry empty,
    // and the next search starts from the last label found.
    size_t start = text.find("[" + std::to_string(io) + "]:", from);
    if (start == std::string::npos) continue;
    // The entry ends before the next label or, for the last master, runs to the end of the text.
    size_t end = text.find("[" + std::to_string(io + 1) + "]:", start);
    entries[io] = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    from = start;
  }
  return entries;
}

int reading_priority(const std::string& entry) {
  char field[4][64];
  // A fourth field of "0x5" gives 5 & 3 = 1; fewer than four fields gives -1.
  if (std::sscanf(entry.c_str(), "%63s %63s %63s %63s", field[0], field[1], field[2], field[3]) !=
      4) {
    return -1;
  }
  // The whole fourth field must be the hexadecimal value: a name such as
  // "cci_m0:" standing there (its reading missing) is no value.
  char* end = nullptr;
  unsigned long value = std::strtoul(field[3], &end, 16);
  if (end == field[3] || *end != '\0') return -1;
  // Only bits 0-1 are reported, and io_qos_set writes the same value into both fields.
  return static_cast<int>(value & 3);
}

bool translate_io_priority(const Platform& platform) {
  char path[100], translated[100];
  if (!dump_file(path, "io_priority.txt") || !dump_file(translated, "translate_io_priority.txt")) return false;
  WholeFile file = read_whole_file(path);
  if (file.status != WholeFile::kRead) return false;
  std::string text = file.text.get();
  // Only the first line is checked for the /dev/mem marker; returning true then leaves
  // translate_io_priority.txt as it was.
  if (text.substr(0, text.find('\n')).find("No such file") != std::string::npos) {
    std::printf("No device /dev/mem ! please check kernel\n");
    return true;
  }
  // The header is written with >, replacing the file; each master's line is then appended.
  if (!capture_line(translated, "echo \"The priority number is 3 bigger than 0\" > %s/translate_io_priority.txt",
                    zy_m_path_dumpInfo) ||
      !capture_line(translated, "echo  \"[io_num]: %15s:  io_mem_addr: pri_num \" >> %s/translate_io_priority.txt",
                    "NAME", zy_m_path_dumpInfo))
    return false;
  std::vector<std::string> entries = split_readings(text, platform.qosLineCount);
  for (int io = 0; io < platform.qosLineCount; ++io) {
    // A register whose reading failed has no priority to show.
    int priority = reading_priority(entries[io]);
    std::string shown = priority < 0 ? "unknown" : std::to_string(priority);
    if (!capture_line(translated, "echo -e '     [%d]: %15s:   %s:   %s ' >> %s/translate_io_priority.txt", io,
                      module_name(platform, io), register_address(platform, io), shown.c_str(),
                      zy_m_path_dumpInfo))
      return false;
  }
  return true;
}
