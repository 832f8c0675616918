# A build for a board: the tool links the board's own platform libraries in
# place of the host stand-ins. ZYM_PLATFORM_ROOT holds them, for the board's
# ABI and platform level:
#
#   include/   the platform's headers: gui/ ui/ utils/ cutils/ binder/
#              system/ hardware/ nativebase/ (from the platform's sources),
#              VelnorTqa.h (the accelerator library's), tinyxml.h, libdrm's
#              headers as libdrm installs them (xf86drm.h ... and libdrm/),
#              the OpenCL headers (CL/) and the platform's C++ library
#              headers (c++/v1/)
#   lib/       the board's libraries (from its /system/lib and /vendor/lib):
#              libgui libui libutils libcutils libbinder liblog libc++ libtqa
#              libdrm libtinyxml, and libvndksupport for level 28
#
# The platform's C++ libraries are built with the platform's libc++, whose
# names differ from the NDK's (std::__1, std::__ndk1): the tool uses the
# platform's too, so that calls that pass a std::string (the graphic buffer's
# requester name) link.
set(ZYM_PLATFORM_ROOT "" CACHE PATH "The board's platform headers (include/) and libraries (lib/)")
if(NOT IS_DIRECTORY "${ZYM_PLATFORM_ROOT}/include" OR NOT IS_DIRECTORY "${ZYM_PLATFORM_ROOT}/lib")
  message(FATAL_ERROR "A board build needs ZYM_PLATFORM_ROOT, a directory with the platform's include/ and lib/ "
                      "(see platform/board_platform.cmake); it is \"${ZYM_PLATFORM_ROOT}\"")
endif()

add_library(zym_platform INTERFACE)
target_include_directories(zym_platform SYSTEM INTERFACE ${ZYM_PLATFORM_ROOT}/include/c++/v1
                                                         ${ZYM_PLATFORM_ROOT}/include)
target_link_directories(zym_platform INTERFACE ${ZYM_PLATFORM_ROOT}/lib)
set(platform_libraries gui ui utils cutils binder log tqa c++)
# Level 28 links the platform's vendor-support library as that level requires.
if(ZYM_API_LEVEL EQUAL 28)
  list(APPEND platform_libraries vndksupport)
endif()
target_link_libraries(zym_platform INTERFACE ${platform_libraries})
target_compile_definitions(zym_platform INTERFACE ZYM_API_LEVEL=${ZYM_API_LEVEL})

add_library(zym_drm INTERFACE)
target_include_directories(zym_drm SYSTEM INTERFACE ${ZYM_PLATFORM_ROOT}/include/libdrm)
target_link_libraries(zym_drm INTERFACE drm)
