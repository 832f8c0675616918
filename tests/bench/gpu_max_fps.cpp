// -gpu max-fps on a vn4830 board against a bare EGL loop drawing the same
// quad (the test's own shaders, the same 608 x 480 checkerboard as an
// external texture, the same blue clear and 5001 ms rule) into a window of
// the same size on the same Xvfb, so that what the tool adds around the
// draw calls shows: the compositor stand-in, the graphic buffer and its
// image route, and the error checks after every call. Prints a Markdown
// table for BENCHMARKS.md.
//
//   build/bench/bench_gpu_max_fps [runs per figure, default 3]
#define EGL_EGLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>
#include <X11/Xlib.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "e2e/gpu_xvfb.h"
#include "gpu/max_fps_shaders.h"
#include "harness/board.h"

namespace {

struct ScreenSize {
  int width, height;
};
const ScreenSize kScreens[] = {{640, 480}, {1920, 1080}};

const GLfloat kQuad[] = {-0.5f, 0.5f, -0.5f, -0.5f, 0.5f, -0.5f, 0.5f, 0.5f};

GLuint compile(GLenum type, const char* source) {
  GLuint shader = glCreateShader(type);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  return shader;
}

// The test texture as the tool's buffer shows it: 16 x 16 blocks of grey
// 191 and 63.
std::vector<GLubyte> checkerboard() {
  std::vector<GLubyte> rgba(608 * 480 * 4);
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 608; ++x) {
      GLubyte v = ((x / 38) & 1) == ((y / 30) & 1) ? 191 : 63;
      GLubyte* px = &rgba[(y * 608 + x) * 4];
      px[0] = px[1] = px[2] = v;
      px[3] = 255;
    }
  }
  return rgba;
}

// One bare run on the display named by DISPLAY: an override-redirect window
// of the screen's size, EGL on it, five seconds of frames. Frames per
// second, or a negative value when a step failed.
double bare_loop() {
  Display* x = XOpenDisplay(nullptr);
  if (x == nullptr) return -1;
  int screen = DefaultScreen(x);
  XSetWindowAttributes attributes = {};
  attributes.override_redirect = True;
  Window window = XCreateWindow(x, RootWindow(x, screen), 0, 0, DisplayWidth(x, screen),
                                DisplayHeight(x, screen), 0, CopyFromParent, InputOutput,
                                CopyFromParent, CWOverrideRedirect, &attributes);
  XMapRaised(x, window);
  XSync(x, False);

  EGLDisplay dpy = eglGetPlatformDisplay(EGL_PLATFORM_X11_KHR, x, nullptr);
  if (eglInitialize(dpy, nullptr, nullptr) != EGL_TRUE) return -2;
  const EGLint configAttribs[] = {EGL_SURFACE_TYPE, EGL_WINDOW_BIT, EGL_RENDERABLE_TYPE,
                                  EGL_OPENGL_ES2_BIT, EGL_NONE};
  EGLConfig configs[64];
  EGLint count = 0;
  eglChooseConfig(dpy, configAttribs, configs, 64, &count);
  const EGLint visual = static_cast<EGLint>(XVisualIDFromVisual(DefaultVisual(x, screen)));
  EGLConfig config = nullptr;
  for (EGLint i = 0; i < count && config == nullptr; ++i) {
    EGLint id = 0;
    if (eglGetConfigAttrib(dpy, configs[i], EGL_NATIVE_VISUAL_ID, &id) && id == visual) {
      config = configs[i];
    }
  }
  if (config == nullptr) return -3;
  EGLSurface surface = eglCreatePlatformWindowSurface(dpy, config, &window, nullptr);
  const EGLint contextAttribs[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
  EGLContext context = eglCreateContext(dpy, config, EGL_NO_CONTEXT, contextAttribs);
  if (eglMakeCurrent(dpy, surface, surface, context) != EGL_TRUE) return -4;
  EGLint width = 0, height = 0;
  eglQuerySurface(dpy, surface, EGL_WIDTH, &width);
  eglQuerySurface(dpy, surface, EGL_HEIGHT, &height);

  // The checkerboard as an external texture: an image of a 2D texture.
  GLuint pixels = 0;
  glGenTextures(1, &pixels);
  glBindTexture(GL_TEXTURE_2D, pixels);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  std::vector<GLubyte> rgba = checkerboard();
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 608, 480, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  EGLImageKHR image = eglCreateImageKHR(
      dpy, context, EGL_GL_TEXTURE_2D_KHR,
      reinterpret_cast<EGLClientBuffer>(static_cast<uintptr_t>(pixels)), nullptr);
  if (image == EGL_NO_IMAGE_KHR) return -5;
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_EXTERNAL_OES, texture);
  glEGLImageTargetTexture2DOES(GL_TEXTURE_EXTERNAL_OES, static_cast<GLeglImageOES>(image));
  GLuint program = glCreateProgram();
  glAttachShader(program, compile(GL_VERTEX_SHADER, kMaxFpsVertexShader));
  glAttachShader(program, compile(GL_FRAGMENT_SHADER, kMaxFpsFragmentShader));
  glLinkProgram(program);
  GLint linked = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &linked);
  if (linked != GL_TRUE) return -6;
  GLint position = glGetAttribLocation(program, "vPosition");
  GLint sampler = glGetUniformLocation(program, "yuvTexSampler");
  glViewport(0, 0, width, height);

  timeval start, now;
  gettimeofday(&start, nullptr);
  long frames = 0, elapsed = 0;
  do {
    glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
    glClear(GL_DEPTH_BUFFER_BIT | GL_COLOR_BUFFER_BIT);
    glUseProgram(program);
    glVertexAttribPointer(position, 2, GL_FLOAT, GL_FALSE, 0, kQuad);
    glEnableVertexAttribArray(position);
    glUniform1i(sampler, 0);
    glBindTexture(GL_TEXTURE_EXTERNAL_OES, texture);
    glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
    eglSwapBuffers(dpy, surface);
    gettimeofday(&now, nullptr);
    ++frames;
    elapsed = (now.tv_sec - start.tv_sec) * 1000L + (now.tv_usec - start.tv_usec) / 1000L;
  } while (elapsed < 5001);
  eglMakeCurrent(dpy, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  eglTerminate(dpy);
  XDestroyWindow(x, window);
  XCloseDisplay(x);
  return frames * 1000.0 / elapsed;
}

// The bare loop in a child process, so that every run starts with a fresh
// X connection and EGL display, as the tool does.
double bare_run() {
  int fds[2];
  if (pipe(fds) != 0) return -1;
  pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    double fps = bare_loop();
    if (write(fds[1], &fps, sizeof fps) != sizeof fps) _exit(1);
    _exit(0);
  }
  close(fds[1]);
  double fps = -1;
  if (read(fds[0], &fps, sizeof fps) != sizeof fps) fps = -1;
  close(fds[0]);
  waitpid(pid, nullptr, 0);
  return fps;
}

double tool_run(const vb::Board& board) {
  vb::Result r = board.zym({"-gpu", "max-fps"});
  const std::string kRateLine = "The gpu test can reach to max ";
  size_t at = r.out.find(kRateLine);
  if (at == std::string::npos) {
    std::fprintf(stderr, "zy-m -gpu max-fps printed:\n%s%s\n", r.out.c_str(), r.err.c_str());
    return -1;
  }
  return std::atof(r.out.c_str() + at + kRateLine.size());
}

double median(std::vector<double> runs) {
  std::sort(runs.begin(), runs.end());
  return runs[runs.size() / 2];
}

// "median (lowest-highest)"
std::string figures(const std::vector<double>& runs) {
  char text[96];
  std::snprintf(text, sizeof text, "%.1f (%.1f-%.1f)", median(runs),
                *std::min_element(runs.begin(), runs.end()),
                *std::max_element(runs.begin(), runs.end()));
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
  std::printf("| screen | zy-m -gpu max-fps on a board | bare EGL loop | zy-m / bare |\n");
  std::printf("|---|---:|---:|---:|\n");
  for (const ScreenSize& s : kScreens) {
    const std::string size = std::to_string(s.width) + "x" + std::to_string(s.height);
    Xvfb display(size + "x24");
    vb::Board board("vn4830");
    // A first run of each, not counted, warms the server and Mesa's
    // shader cache.
    tool_run(board);
    bare_run();
    std::vector<double> tool, bare;
    // In turns, so that a busy spell of the machine slows both alike.
    for (int i = 0; i < runs; ++i) {
      // A failed run (reported on standard error) counts in neither.
      if (double fps = tool_run(board); fps > 0) tool.push_back(fps);
      if (double fps = bare_run(); fps > 0) {
        bare.push_back(fps);
      } else {
        std::fprintf(stderr, "bare loop failed: %.0f\n", fps);
      }
    }
    if (tool.empty() || bare.empty()) {
      std::printf("| %s | failed | failed | |\n", size.c_str());
      continue;
    }
    std::printf("| %s | %s | %s | %.2f |\n", size.c_str(), figures(tool).c_str(),
                figures(bare).c_str(), median(tool) / median(bare));
    std::fflush(stdout);
  }
  std::printf("\nframes per second, median of %d runs of 5 s each (lowest-highest), after one "
              "warm-up run of each\n",
              runs);
  return 0;
}
