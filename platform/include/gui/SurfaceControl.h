// The compositor's handle on one layer. Host compositor: the layer is a
// top-level X window; it goes away with the last reference.
#pragma once

#include <gui/Surface.h>
#include <ui/PixelFormat.h>
#include <utils/Errors.h>
#include <utils/RefBase.h>

#include <cstdint>
#include <string>

namespace android {

class SurfaceControl : public RefBase {
 public:
  SurfaceControl(void* display, unsigned long window, std::string name, uint32_t width,
                 uint32_t height, PixelFormat format, uint32_t flags, int visualFormat);

  static bool isValid(const sp<SurfaceControl>& control) {
    return control != nullptr && control->isValid();
  }
  bool isValid() const { return window_ != 0; }
  sp<Surface> getSurface();

#if ZYM_API_LEVEL <= 27
  // Inside the global transaction.
  status_t setLayer(int32_t layer);
  status_t show();
#endif

  // What the layer was created and placed with.
  const std::string& getName() const { return name_; }
  uint32_t getWidth() const { return width_; }
  uint32_t getHeight() const { return height_; }
  PixelFormat getFormat() const { return format_; }
  uint32_t getFlags() const { return flags_; }
  int32_t getLayer() const { return layer_; }
  bool isShown() const { return shown_; }

  // Applies a layer order and a show request to the X window.
  status_t applyLayer(int32_t layer);
  status_t applyShow();

 private:
  ~SurfaceControl() override;

  void* display_;
  unsigned long window_;
  std::string name_;
  uint32_t width_;
  uint32_t height_;
  PixelFormat format_;
  uint32_t flags_;
  int visual_format_;
  int32_t layer_ = 0;
  bool shown_ = false;
  sp<Surface> surface_;
};

}  // namespace android
