// -gpu max-load, -gpu perf and -gpu max-load-bg: the GPU kept busy with a
// blur of the YUV test texture, each frame waited for, on the layer or on
// an off-screen buffer; optionally stepping the GPU through its
// frequencies, or judging 200 frames against the chip's reference.
#include <GLES2/gl2.h>
#include <cutils/properties.h>
#include <sys/time.h>

#include <cstdio>

#include "common/progress.h"
#include "gpu/WindowSurface.h"
#include "gpu/blur_shaders.h"
#include "gpu/egl_check.h"
#include "gpu/egl_window.h"
#include "gpu/gpu_freq_scan.h"
#include "gpu/gpu_tests.h"
#include "gpu/max_load_args.h"
#include "gpu/perf_verdict.h"
#include "gpu/quad.h"
#include "gpu/wall_clock.h"
#include "gpu/yuv_texture.h"

namespace {

constexpr int kPerfFrames = 200;

static const EGLint kPbufferConfigAttribs[] = {
    EGL_BUFFER_SIZE, EGL_DONT_CARE, EGL_DEPTH_SIZE,      16,
    EGL_RED_SIZE,    8,             EGL_GREEN_SIZE,      8,
    EGL_BLUE_SIZE,   8,             EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT,
    EGL_NONE};
static const EGLint kPbufferAttribs[] = {EGL_WIDTH, 1536, EGL_HEIGHT, 2048, EGL_NONE};

YuvTexture gYuvTexture;
QuadProgram gQuad;

// The off-screen surface of max-load-bg.
int pbuffer_surface(EglSession* egl) {
  EGLint numConfigs = 0;
  if (eglChooseConfig(egl->dpy, kPbufferConfigAttribs, &egl->config, 1, &numConfigs) !=
          EGL_TRUE ||
      numConfigs < 1) {
    std::fprintf(stderr, "EGLUtils::selectConfigForNativeWindow() failed.");
    return 0;
  }
  egl->surface = eglCreatePbufferSurface(egl->dpy, egl->config, kPbufferAttribs);
  if (egl->surface == EGL_NO_SURFACE) {
    std::fprintf(stderr, "eglCreatePbufferSurface failed.\n");
    return 0;
  }
  checkEglError("eglCreatePbufferFromClientBuffer");
  return kSetupReady;
}

int set_up(int mode, const WindowSurface& windowSurface, EglSession* egl) {
  int result = mode == kLoadBackground ? pbuffer_surface(egl) : egl_window_surface(egl, windowSurface);
  if (result != kSetupReady) return result;
  std::printf("vn-test 112.\n");
  result = egl_make_current(egl);
  if (result != kSetupReady) return result;
  return set_up_quad(*egl, kBlurVertexShader, kBlurFragmentShader, &gYuvTexture, &gQuad);
}

// One frame of the blurred quad, drawn to the end.
void draw_frame(const EglSession& egl) {
  draw_quad(gQuad, gYuvTexture.yuvTex);
  eglSwapBuffers(egl.dpy, egl.surface);
  glFinish();
}

// max-load and max-load-bg: frames until the run time is up (forever
// without one), stepping the GPU frequency at every scan interval.
int run_load(const EglSession& egl, const MaxLoadArgs& args, Progress& progress) {
  timeval start, now;
  gettimeofday(&start, nullptr);
  for (long elapsed = 0;;) {
    if (args.runtime >= 1) progress.seconds_left(args.runtime - elapsed);
    draw_frame(egl);
    gettimeofday(&now, nullptr);
    elapsed = now.tv_sec - start.tv_sec;
    if (args.runtime >= 1 && elapsed >= args.runtime) {
      progress.hide();
      std::printf("Rendtime :%lds is up,you set time is %d \n", elapsed, args.runtime);
      return 0;
    }
    if (args.scantime >= 1 && elapsed >= args.scantime) {
      start = now;
      std::printf("Rendtime :%lds is up,you set scantime is %ds\n", elapsed, args.scantime);
      scan_gpu_freq();
    }
    checkEglError("eglSwapBuffers");
  }
}

// perf: the time of kPerfFrames frames, judged against the chip's
// reference.
int run_perf(const EglSession& egl, Progress& progress) {
  timeval start, now;
  gettimeofday(&start, nullptr);
  char platform[PROPERTY_VALUE_MAX];
  property_get("ro.board.platform", platform, "0");
  for (int frames = 1;; ++frames) {
    progress.step("frame", frames, kPerfFrames);
    draw_frame(egl);
    gettimeofday(&now, nullptr);
    if (frames == kPerfFrames) break;
    checkEglError("eglSwapBuffers");
  }
  progress.hide();
  print_perf_verdict(platform, static_cast<int>(elapsed_ms(start, now)), egl.width, egl.height);
  return 0;
}

}  // namespace

int MaxLoad(int mode, const char* word, int argc, char** argv) {
  MaxLoadArgs args = parse_max_load_args(word, argc, argv);
  EglSession egl;
  int result = egl_open_display(&egl);
  if (result != kSetupReady) return result;
  WindowSurface windowSurface;
  result = set_up(mode, windowSurface, &egl);
  if (result != kSetupReady) return result;
  Progress progress(mode == kLoadPerf ? "-gpu perf" : mode == kLoadBackground ? "-gpu max-load-bg" : "-gpu max-load");
  return mode == kLoadPerf ? run_perf(egl, progress) : run_load(egl, args, progress);
}
