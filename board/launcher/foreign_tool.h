// A tool built for another processor (an ARM build's zy-m, see
// platform/linux-*.toolchain.cmake): the board shows it at
// kForeignToolInside and starts it through qemu-user (board/qemu/vbqemu.cpp,
// shown as /system/bin/zy-m). Every program of such a board preloads the
// interposer of its own processor: LD_PRELOAD names /system/$LIB/..., which
// each processor's dynamic loader expands to its own multiarch directory.
#pragma once

#include <string>

namespace vboard {

struct ForeignProcessor {
  unsigned machine;       // ELF e_machine
  unsigned elfClass;      // ELFCLASS32 or ELFCLASS64
  const char* emulator;   // qemu-user program running it
  const char* multiarch;  // what its loader makes of $LIB, under lib/
};

// The processor an ELF program was built for, when it is one qemu-user runs
// here and not this machine's; nullptr for a program of this machine, a
// missing file or anything else.
const ForeignProcessor* foreignProcessor(const std::string& path);

constexpr const char* kForeignToolInside = "/vboard/foreign/zy-m";
constexpr const char* kEmulatorStarterFile = "vbqemu";

}  // namespace vboard
