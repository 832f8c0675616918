// -gpu gles11: the OpenGL ES 1.1 fixed-function path on the test layer.
// Every EGL configuration is listed, then a square textured with a red and
// white checkerboard is drawn 200 times in a context of the default client
// version. Reaching the end is the verdict.
#include <EGL/egl.h>
#include <GLES/gl.h>

#include <cstdio>

#include "gpu/gpu_tests.h"
#include "gpu/EGLUtils.h"
#include "gpu/WindowSurface.h"
#include "gpu/egl_check.h"
#include "gpu/egl_config_print.h"
#include "gpu/egl_window.h"

namespace {

constexpr int kFrames = 200;

// Window surfaces of any renderable type, so the default OpenGL ES 1.x
// contexts qualify.
const EGLint kGles11ConfigAttribs[] = {EGL_SURFACE_TYPE, EGL_WINDOW_BIT, EGL_NONE};

// The square, as two triangles.
const GLfloat kVertices[] = {-1, -1, 0, 1, -1, 0, 1, 1, 0, -1, 1, 0};
const GLfixed kTexCoords[] = {0, 0, 1 << 16, 0, 1 << 16, 1 << 16, 0, 1 << 16};
const GLushort kIndices[] = {0, 1, 2, 0, 2, 3};

// 8 x 8 RGBA checkerboard of single pixels: red where x + y is even, white
// where it is odd.
constexpr int kTextureSize = 8;

EglSession gEgl;
GLuint gTexture = 0;

bool init_gl_surface(const WindowSurface& window) {
  gEgl.dpy = eglGetDisplay(EGL_DEFAULT_DISPLAY);
  if (gEgl.dpy == EGL_NO_DISPLAY) {
    std::fprintf(stderr, "eglGetDisplay failed\n");
    return false;
  }
  if (eglInitialize(gEgl.dpy, nullptr, nullptr) != EGL_TRUE) {
    std::fprintf(stderr, "eglInitialize failed\n");
    return false;
  }
  if (!printEGLConfigurations(gEgl.dpy)) {
    std::fprintf(stderr, "printEGLConfigurations failed.\n");
    return false;
  }
  // Without a matching configuration the surface is attempted with none,
  // and its creation reports the failure.
  ANativeWindow* native = window.getSurface();
  int format = 0;
  if (native != nullptr && native->query(native, NATIVE_WINDOW_FORMAT, &format) == 0) {
    EGLUtils::selectConfigForPixelFormat(gEgl.dpy, kGles11ConfigAttribs, format, &gEgl.config);
  }
  gEgl.surface = eglCreateWindowSurface(gEgl.dpy, gEgl.config, native, nullptr);
  if (gEgl.surface == EGL_NO_SURFACE) {
    std::fprintf(stderr, "eglCreateWindowSurface failed\n");
    return false;
  }
  gEgl.context = eglCreateContext(gEgl.dpy, gEgl.config, EGL_NO_CONTEXT, nullptr);
  if (gEgl.context == EGL_NO_CONTEXT) {
    std::fprintf(stderr, "eglCreateContext failed\n");
    return false;
  }
  if (eglMakeCurrent(gEgl.dpy, gEgl.surface, gEgl.surface, gEgl.context) != EGL_TRUE) {
    std::fprintf(stderr, "eglMakeCurrent failed\n");
    return false;
  }
  egl_report_surface(&gEgl);
  return true;
}

// The square fills a 320 x 480 viewport at the lower left corner, whatever
// the window's size, seen through a frustum three units away.
void init_scene() {
  static const GLfloat kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  glDisable(GL_DITHER);
  glEnable(GL_CULL_FACE);
  glViewport(0, 0, 320, 480);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glFrustumf(-2.0f / 3.0f, 2.0f / 3.0f, -1.0f, 1.0f, 1.0f, 10.0f);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glMultMatrixf(kIdentity);
  glTranslatef(0.0f, 0.0f, -3.0f);
  glEnable(GL_TEXTURE_2D);
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
}

void create_texture() {
  GLubyte pixels[kTextureSize][kTextureSize][4];
  for (int y = 0; y < kTextureSize; ++y) {
    for (int x = 0; x < kTextureSize; ++x) {
      GLubyte other = (x + y) % 2 == 0 ? 0 : 255;
      pixels[y][x][0] = 255;
      pixels[y][x][1] = other;
      pixels[y][x][2] = other;
      pixels[y][x][3] = 255;
    }
  }
  glGenTextures(1, &gTexture);
  glBindTexture(GL_TEXTURE_2D, gTexture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kTextureSize, kTextureSize, 0, GL_RGBA,
               GL_UNSIGNED_BYTE, pixels);
  glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
}

void render() {
  glVertexPointer(3, GL_FLOAT, 0, kVertices);
  glTexCoordPointer(2, GL_FIXED, 0, kTexCoords);
  glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glDrawElements(GL_TRIANGLES, sizeof kIndices / sizeof *kIndices, GL_UNSIGNED_SHORT, kIndices);
  eglSwapBuffers(gEgl.dpy, gEgl.surface);
}

void free_gl_surface() {
  if (gEgl.dpy == EGL_NO_DISPLAY) return;
  eglMakeCurrent(EGL_NO_DISPLAY, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  eglDestroyContext(gEgl.dpy, gEgl.context);
  eglDestroySurface(gEgl.dpy, gEgl.surface);
  eglTerminate(gEgl.dpy);
  gEgl.dpy = EGL_NO_DISPLAY;
}

}  // namespace

int Gles11Test(int, char**) {
  std::printf("Initializing EGL...\n");
  WindowSurface windowSurface;
  if (init_gl_surface(windowSurface)) {
    init_scene();
    create_texture();
    std::printf("Running...\n");
    for (int i = 0; i < kFrames; ++i) render();
    std::printf("\nGLES1.1 API test OK\n");
    free_gl_surface();
  } else {
    std::printf("GL initialisation failed - exiting\n");
  }
  return 0;
}
