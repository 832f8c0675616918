// -gpu max-fps and -gpu gles20: a textured square drawn as fast as the
// display path takes frames, for five seconds.
#include <sys/time.h>

#include <cstdio>

#include "gpu/WindowSurface.h"
#include "gpu/egl_check.h"
#include "gpu/egl_window.h"
#include "gpu/gpu_tests.h"
#include "gpu/max_fps_rate.h"
#include "gpu/max_fps_shaders.h"
#include "gpu/quad.h"
#include "gpu/wall_clock.h"
#include "gpu/yuv_texture.h"

namespace {

YuvTexture gYuvTexture;
QuadProgram gQuad;

}  // namespace

void renderFrame() { draw_quad(gQuad, gYuvTexture.yuvTex); }

// Sets up EGL and the textured square step by step; any step that does not return kSetupReady ends
// the test with its value, and gles20 picks which verdict is printed.
int MaxFpsTest(int gles20) {
  EglSession egl;
  int result = egl_open_display(&egl);
  if (result != kSetupReady) return result;
  // Declared in this scope so that the layer, and its native window, outlive the drawing loop.
  WindowSurface windowSurface;
  result = egl_window_surface(&egl, windowSurface);
  if (result == kSetupReady) result = egl_make_current(&egl);
  if (result != kSetupReady) return result;

  result = set_up_quad(egl, kMaxFpsVertexShader, kMaxFpsFragmentShader, &gYuvTexture, &gQuad);
  if (result != kSetupReady) return result;

  timeval start, now;
  gettimeofday(&start, nullptr);
  int frames = 0;
  long elapsed = 0;
  // At least one frame is drawn; the time is read after each swap, so the frame that crosses
  // kMaxFpsRunMs still counts in the rate.
  do {
    renderFrame();
    eglSwapBuffers(egl.dpy, egl.surface);
    checkEglError("eglSwapBuffers");
    gettimeofday(&now, nullptr);
    ++frames;
    elapsed = elapsed_ms(start, now);
  } while (elapsed < kMaxFpsRunMs);

  if (gles20) {
    std::printf("\n\n GLES2.0 test OK \n");
  } else {
    std::printf("\n\nThe gpu test can reach to max %0.2f fps\n",
                frames_per_second(frames, elapsed));
  }
  return 0;
}
