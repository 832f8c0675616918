// The emulated-device interposer (board/devices): built beside the launcher,
// shown in the view and preloaded into every program there.
#pragma once

namespace vboard {

constexpr const char* kInterposerFile = "libvbdevices.so";
constexpr const char* kInterposerInside = "/system/lib/libvbdevices.so";

}  // namespace vboard
