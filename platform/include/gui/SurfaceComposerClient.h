// A client of the compositor: display queries, layer creation and
// transactions. Host compositor: the X server named by DISPLAY; the main
// display is its default screen, turned by the property ro.sf.hwrotation
// (0, 90, 180 or 270 degrees).
#pragma once

#include <binder/IBinder.h>
#include <gui/ISurfaceComposer.h>
#include <gui/SurfaceControl.h>
#include <ui/DisplayConfig.h>
#include <ui/DisplayInfo.h>
#include <utils/Errors.h>
#include <utils/RefBase.h>
#include <utils/String8.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace android {

class SurfaceComposerClient : public RefBase {
 public:
  SurfaceComposerClient();

  // NO_ERROR when the compositor can be reached.
  status_t initCheck() const;

  sp<SurfaceControl> createSurface(const String8& name, uint32_t w, uint32_t h, PixelFormat format,
                                   uint32_t flags = 0, SurfaceControl* parent = nullptr,
                                   int32_t windowType = 0, int32_t ownerUid = 0);

#if ZYM_API_LEVEL >= 29
  static sp<IBinder> getInternalDisplayToken();
  static status_t getActiveDisplayConfig(const sp<IBinder>& display, DisplayConfig* config);
  static status_t getDisplayState(const sp<IBinder>& display, ui::DisplayState* state);
#else
  static sp<IBinder> getBuiltInDisplay(int32_t id);
  static status_t getDisplayInfo(const sp<IBinder>& display, DisplayInfo* info);
#endif

#if ZYM_API_LEVEL <= 27
  static void openGlobalTransaction();
  static void closeGlobalTransaction(bool synchronous = false);
#else
  class Transaction {
   public:
    Transaction& setLayer(const sp<SurfaceControl>& sc, int32_t z);
    Transaction& show(const sp<SurfaceControl>& sc);
    status_t apply(bool synchronous = false);

   private:
    std::vector<std::pair<sp<SurfaceControl>, int32_t>> layers_;
    std::vector<sp<SurfaceControl>> shows_;
  };
#endif

 private:
  ~SurfaceComposerClient() override = default;
  void* display_;
};

}  // namespace android
