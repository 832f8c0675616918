# Cross-compiling zy-m for a board with an Android NDK (r21 or later):
#
#   cmake -S . -B build-board -DCMAKE_TOOLCHAIN_FILE=platform/android-ndk.toolchain.cmake \
#         -DANDROID_NDK=/opt/android-ndk -DZYM_PLATFORM_ROOT=/opt/board-platform \
#         -DZYM_API_LEVEL=30 [-DANDROID_ABI=arm64-v8a]
#   cmake --build build-board --target zy-m
#
# The NDK gives the compiler, the C library and the platform API of the
# level (EGL, GLES, the log); everything else the tool links is the board's
# own platform, from ZYM_PLATFORM_ROOT (platform/board_platform.cmake). The
# host stand-ins, the virtual board and the tests are not built.
#
# ANDROID_NDK (or the environment's ANDROID_NDK_HOME) names the NDK.
# ZYM_API_LEVEL (default 30) is also the NDK platform the tool is built for.
# ANDROID_ABI defaults to armeabi-v7a: the tool is a 32-bit program on the
# board, where it opens the vendor's 32-bit libraries (/vendor/lib/...).

if(NOT ANDROID_NDK)
  set(ANDROID_NDK "$ENV{ANDROID_NDK_HOME}")
endif()
if(NOT ANDROID_NDK OR NOT EXISTS "${ANDROID_NDK}/build/cmake/android.toolchain.cmake")
  message(FATAL_ERROR "ANDROID_NDK must name an Android NDK (it is \"${ANDROID_NDK}\")")
endif()
get_filename_component(ANDROID_NDK "${ANDROID_NDK}" ABSOLUTE)
if(NOT ZYM_API_LEVEL)
  set(ZYM_API_LEVEL 30)
endif()
set(ANDROID_PLATFORM "android-${ZYM_API_LEVEL}")
if(NOT ANDROID_ABI)
  set(ANDROID_ABI armeabi-v7a)
endif()
# CMake's compiler checks read this file again in projects of their own.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES ANDROID_NDK ZYM_API_LEVEL ANDROID_ABI)
# The platform's own libc++ is linked instead (see board_platform.cmake).
set(ANDROID_STL none)
include("${ANDROID_NDK}/build/cmake/android.toolchain.cmake")

# The board's loader finds the platform's libraries in its own directories:
# no search path of this machine goes into the program.
set(CMAKE_SKIP_BUILD_RPATH ON)
set(ZYM_HOST_PLATFORM OFF CACHE BOOL "Build for this host (stand-ins, virtual board, tests)" FORCE)
