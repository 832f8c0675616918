# What both Linux ARM toolchain files share (linux-armhf.toolchain.cmake,
# linux-arm64.toolchain.cmake): Debian's cross compilers, the libraries of
# Debian's foreign architecture (multiarch: /usr/lib/<triple>,
# /usr/include/<triple>), and qemu-user to run what was built.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${ZYM_CROSS_PROCESSOR})
set(CMAKE_C_COMPILER ${ZYM_CROSS_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${ZYM_CROSS_TRIPLE}-g++)
set(CMAKE_C_FLAGS_INIT "${ZYM_CROSS_FLAGS}")
set(CMAKE_CXX_FLAGS_INIT "${ZYM_CROSS_FLAGS}")
set(CMAKE_LIBRARY_ARCHITECTURE ${ZYM_CROSS_TRIPLE})

# Libraries, headers and CMake packages from the target's multiarch
# directories only; programs (glslang, pkg-config) from this machine.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_FIND_ROOT_PATH /)
set(CMAKE_IGNORE_PATH /usr/lib/x86_64-linux-gnu /usr/include/x86_64-linux-gnu)
# pkg-config reads the target's .pc files.
set(ENV{PKG_CONFIG_LIBDIR} /usr/lib/${ZYM_CROSS_TRIPLE}/pkgconfig:/usr/share/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")

# The tests (gtest discovery, ctest) run the target's programs through
# qemu-user; the target's dynamic loader and libraries are installed at
# their multiarch paths, so no prefix is needed.
set(CMAKE_CROSSCOMPILING_EMULATOR ${ZYM_CROSS_EMULATOR})
