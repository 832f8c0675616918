# Cross-compiling the host build (tool, platform stand-ins, the board's
# device interposer, tests) for 64-bit ARM Linux with Debian's cross
# toolchain against Debian's arm64 libraries (scripts/install-deps installs
# both); scripts/build arm64 uses it:
#
#   cmake -S . -B build-arm64 -DCMAKE_TOOLCHAIN_FILE=platform/linux-arm64.toolchain.cmake
#
# The tests run under qemu-aarch64 (Debian qemu-user). `char` is unsigned;
# NEON (Advanced SIMD) is part of the architecture.
set(ZYM_CROSS_TRIPLE aarch64-linux-gnu)
set(ZYM_CROSS_PROCESSOR aarch64)
set(ZYM_CROSS_EMULATOR qemu-aarch64)
set(ZYM_CROSS_FLAGS "")
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
