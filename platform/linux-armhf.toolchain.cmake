# Cross-compiling the host build (tool, platform stand-ins, the board's
# device interposer, tests) for 32-bit ARM Linux with Debian's cross
# toolchain against Debian's armhf libraries (scripts/install-deps installs
# both); scripts/build armhf uses it:
#
#   cmake -S . -B build-armhf -DCMAKE_TOOLCHAIN_FILE=platform/linux-armhf.toolchain.cmake
#
# The tests run under qemu-arm (Debian qemu-user). armhf is the hard-float
# ARMv7 ABI with NEON, as Android's armeabi-v7a: `char` is unsigned, `long`
# and pointers are 32 bits.
set(ZYM_CROSS_TRIPLE arm-linux-gnueabihf)
set(ZYM_CROSS_PROCESSOR arm)
set(ZYM_CROSS_EMULATOR qemu-arm)
# armeabi-v7a's floating point unit and SIMD. 64-bit file offsets: Android's
# C library has 64-bit stat and directory entries on 32-bit ARM, glibc only
# with them (without, readdir and stat fail with EOVERFLOW on this
# machine's ext4, whose directory offsets and inode numbers pass 32 bits).
# -Wno-psabi: GCC notes where its ARM ABI changed in GCC 7.1, which concerns
# only objects built by older compilers (none are linked).
set(ZYM_CROSS_FLAGS "-march=armv7-a -mfpu=neon -mfloat-abi=hard -D_FILE_OFFSET_BITS=64 -Wno-psabi")
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
