// Names the compositor's interface uses for displays.
#pragma once

namespace android {

class ISurfaceComposer {
 public:
  enum { eDisplayIdMain = 0, eDisplayIdHdmi = 1 };
};

}  // namespace android
