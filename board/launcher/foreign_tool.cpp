/*
 * Reads the start of an ELF file to tell whether it is a program for one of the foreign processors
 * listed here. A match returns that processor's entry, which names the qemu-user emulator that
 * runs it.
 */
#include "foreign_tool.h"

#include <elf.h>
#include <fcntl.h>
#include <unistd.h>

namespace vboard {

namespace {

// Each entry must match both e_machine and the ELF class, so a 32-bit file marked EM_AARCH64
// matches neither entry.
const ForeignProcessor kProcessors[] = {
    {EM_ARM, ELFCLASS32, "qemu-arm", "arm-linux-gnueabihf"},
    {EM_AARCH64, ELFCLASS64, "qemu-aarch64", "aarch64-linux-gnu"},
};

}  // namespace

const ForeignProcessor* foreignProcessor(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  // e_machine lies at the same offset in both classes' headers.
  Elf32_Ehdr header{};
  const bool read_whole = read(fd, &header, sizeof header) == static_cast<ssize_t>(sizeof header);
  close(fd);
  if (!read_whole || header.e_ident[EI_MAG0] != ELFMAG0 || header.e_ident[EI_MAG1] != ELFMAG1 ||
      header.e_ident[EI_MAG2] != ELFMAG2 || header.e_ident[EI_MAG3] != ELFMAG3 ||
      header.e_ident[EI_DATA] != ELFDATA2LSB)
    return nullptr;
  for (const ForeignProcessor& p : kProcessors)
    if (header.e_machine == p.machine && header.e_ident[EI_CLASS] == p.elfClass) return &p;
  return nullptr;
}

}  // namespace vboard
