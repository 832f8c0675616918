// -gpu max-fps and -gpu gles20: a textured square drawn as fast as the
// display path takes frames, for five seconds.
#include <sys/time.h>

#include <cstdio>

#include "cli/entries.h"
#include "gpu/WindowSurface.h"
#include "gpu/egl_check.h"
#include "gpu/egl_window.h"
#include "gpu/gl_program.h"
#include "gpu/max_fps_rate.h"
#include "gpu/quad.h"
#include "gpu/wall_clock.h"
#include "gpu/yuv_texture.h"

namespace {

static const char gVertexShader[] =
    "attribute vec4 vPosition;\n"
    "varying vec2 yuvTexCoords;\n"
    "void main() {\n"
    "  yuvTexCoords = vPosition.xy + vec2(0.5, 0.5);\n"
    "  gl_Position = vPosition;\n"
    "}\n";

static const char gFragmentShader[] =
    "#extension GL_OES_EGL_image_external : require\n"
    "precision mediump float;\n"
    "uniform samplerExternalOES yuvTexSampler;\n"
    "varying vec2 yuvTexCoords;\n"
    "void main() {\n"
    "  gl_FragColor = texture2D(yuvTexSampler, yuvTexCoords);\n"
    "}\n";

YuvTexture gYuvTexture;
QuadProgram gQuad;

}  // namespace

void renderFrame() { draw_quad(gQuad, gYuvTexture.yuvTex); }

int MaxFpsTest(int gles20) {
  EglSession egl;
  int result = egl_open_display(&egl);
  if (result != kSetupReady) return result;
  WindowSurface windowSurface;
  result = egl_window_surface(&egl, windowSurface);
  if (result == kSetupReady) result = egl_make_current(&egl);
  if (result != kSetupReady) return result;

  if (!setupYuvTexSurface(egl.dpy, egl.context, &gYuvTexture)) {
    std::fprintf(stderr, "Could not set up texture surface.\n");
    return 1;
  }
  gQuad.program = createProgram(gVertexShader, gFragmentShader);
  if (gQuad.program == 0) {
    std::fprintf(stderr, "Could not set up graphics.\n");
    return 1;
  }
  locate_quad_inputs(&gQuad, egl.width, egl.height);

  timeval start, now;
  gettimeofday(&start, nullptr);
  int frames = 0;
  long elapsed = 0;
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
