/*
 * Sets up an off-screen OpenGL ES 3.1 context, builds the YUV-to-RGBA compute program, runs it
 * over three planes and reads the result back. All steps share one file-scope ComputeState, so
 * they must be called in order: initEgl, initProgram, initVBO, performCompute, readBack. initEgl
 * stores the picture size that the later steps use to size the image and the dispatch. The picture
 * is an integer image with four pixels per texel, attached to a framebuffer. It is read back
 * through a pixel-pack buffer that initVBO leaves bound.
 */
#include "gpu/gles30_compute.h"

#include <EGL/egl.h>
#include <GLES3/gl31.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "gpu/gles30_shader.h"

namespace gles30 {

namespace {

// Asks for a pbuffer-capable config with 8-bit red, green and blue and no depth; only the first
// match is used.
const EGLint kConfigAttribs[] = {EGL_SURFACE_TYPE,    EGL_PBUFFER_BIT,
                                 EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT,
                                 EGL_RED_SIZE,        8,
                                 EGL_GREEN_SIZE,      8,
                                 EGL_BLUE_SIZE,       8,
                                 EGL_DEPTH_SIZE,      0,
                                 EGL_NONE};
const EGLint kContextAttribs[] = {EGL_CONTEXT_CLIENT_VERSION, 3, EGL_NONE};
// The 1 x 1 pbuffer exists only so that the context can be made current; the results go to the
// framebuffer texture instead.
const EGLint kPbufferAttribs[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};

struct ComputeState {
  EGLDisplay display = EGL_NO_DISPLAY;
  EGLContext context = EGL_NO_CONTEXT;
  int width = 0;
  int height = 0;
  GLuint program = 0;
  GLint strideLocation = -1;
  GLuint planeBuffers[3] = {};  // Y, U, V
  GLuint packBuffer = 0;
  GLuint framebuffer = 0;
  GLuint texture = 0;
};

// Written by initEgl, initProgram and initVBO, and read by performCompute and readBack.
ComputeState gState;

GLuint loadShader(GLenum type, const char* source) {
  GLuint shader = glCreateShader(type);
  if (shader == 0) return 0;
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint compiled = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
  if (compiled) return shader;
  GLint length = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  // A length below 2 means the log holds at most its terminator, so nothing is printed.
  if (length >= 2) {
    char* log = static_cast<char*>(std::malloc(static_cast<size_t>(length)));
    if (log != nullptr) {
      glGetShaderInfoLog(shader, length, nullptr, log);
      std::printf("Error compiling shader:\n%s\n", log);
      std::free(log);
    }
  }
  glDeleteShader(shader);
  return 0;
}

}  // namespace

// On any failure this returns -1 before gState is written, so the stored size stays 0 and the
// later steps work on a 0 x 0 image.
int initEgl(int width, int height) {
  EGLDisplay display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
  if (display == EGL_NO_DISPLAY) {
    std::fprintf(stderr, "unable to open connection to local windowing system, error:%d\n",
                 eglGetError());
    return -1;
  }
  if (eglInitialize(display, nullptr, nullptr) != EGL_TRUE) {
    std::fprintf(stderr, "unable to initialize EGL, error:%d\n", eglGetError());
    return -1;
  }
  EGLConfig config = nullptr;
  EGLint numConfigs = 0;
  if (eglChooseConfig(display, kConfigAttribs, &config, 1, &numConfigs) != EGL_TRUE ||
      numConfigs < 1) {
    std::fprintf(stderr, "can't find suitable configs, error:%d\n", eglGetError());
    return -1;
  }
  EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, kContextAttribs);
  if (context == EGL_NO_CONTEXT) {
    std::fprintf(stderr, "Can't Create EGLContext, error:%d\n", eglGetError());
    return -1;
  }
  EGLSurface surface = eglCreatePbufferSurface(display, config, kPbufferAttribs);
  if (eglMakeCurrent(display, surface, surface, context) != EGL_TRUE) {
    std::fprintf(stderr, "Initilize error at eglMakeCurrent, error:%d\n", eglGetError());
    return -1;
  }
  gState.display = display;
  gState.context = context;
  gState.width = width;
  gState.height = height;
  return 0;
}

int initProgram() {
  GLuint shader = loadShader(GL_COMPUTE_SHADER, kYuvToRgbaComputeShader);
  if (shader == 0) {
    std::printf("GLES3.1 cann't support ! \n");
    return -1;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, shader);
  glLinkProgram(program);
  GLint linked = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &linked);
  if (linked) {
    gState.program = program;
    // The location is -1 if the program has no active "stride"; GL then ignores glUniform1i calls
    // on it.
    gState.strideLocation = glGetUniformLocation(program, "stride");
    return 0;
  }
  GLint length = 0;
  glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
  if (length >= 2) {
    char* log = static_cast<char*>(std::malloc(static_cast<size_t>(length)));
    if (log != nullptr) {
      glGetProgramInfoLog(program, length, nullptr, log);
      std::fprintf(stderr, "Error linking program:\n%s\n", log);
      std::free(log);
    }
  }
  glDeleteProgram(program);
  return -1;
}

int initVBO() {
  glGenFramebuffers(1, &gState.framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, gState.framebuffer);
  glGenTextures(1, &gState.texture);
  glBindTexture(GL_TEXTURE_2D, gState.texture);
  // One texel holds four pixels, so 320 x 240 pixels give an 80 x 240 texture of 16-byte texels,
  // which is kImageBytes.
  glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA32UI, gState.width / 4, gState.height);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, gState.texture, 0);
  GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  if (status != GL_FRAMEBUFFER_COMPLETE) std::fprintf(stderr, "failed  %x\n", status);

  // Only names are made here; each buffer gets its storage and contents in performCompute.
  glGenBuffers(3, gState.planeBuffers);
  for (GLenum error = glGetError(); error != GL_NO_ERROR; error = glGetError()) {
    std::fprintf(stderr, "after %s() glError (0x%x)\n", "glGenBuffers", error);
  }

  glGenBuffers(1, &gState.packBuffer);
  // This buffer stays bound to GL_PIXEL_PACK_BUFFER, which readBack depends on, because its
  // glReadPixels writes into the bound pack buffer.
  glBindBuffer(GL_PIXEL_PACK_BUFFER, gState.packBuffer);
  glBufferData(GL_PIXEL_PACK_BUFFER, static_cast<GLsizeiptr>(kImageBytes), nullptr,
               GL_DYNAMIC_READ);
  return 0;
}

void performCompute(const unsigned char* y, const unsigned char* u, const unsigned char* v) {
  glUseProgram(gState.program);
  // The stride is the number of 32-bit words in a plane row (320 / 4 = 80), so the shader reads
  // word y * 80 + x.
  glUniform1i(gState.strideLocation, gState.width / 4);
  const unsigned char* planes[3] = {y, u, v};
  for (int i = 0; i < 3; ++i) {
    glBindBuffer(GL_ARRAY_BUFFER, gState.planeBuffers[i]);
    // The upload size is always kPlaneBytes, whatever width initEgl was given.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(kPlaneBytes), planes[i],
                 GL_DYNAMIC_DRAW);
  }
  // Binding points 0, 1 and 2 match the Y, U and V blocks declared in the shader.
  for (GLuint i = 0; i < 3; ++i) glBindBufferBase(GL_SHADER_STORAGE_BUFFER, i, gState.planeBuffers[i]);
  // Image unit 1 matches the shader's output_image binding.
  glBindImageTexture(1, gState.texture, 0, GL_FALSE, 0, GL_WRITE_ONLY, GL_RGBA32UI);
  // The group counts round up: (80 + 15) / 16 = 5 and (240 + 7) / 8 = 30, and 5 x 16 by 30 x 8
  // covers the 80 x 240 texels exactly.
  glDispatchCompute(static_cast<GLuint>((gState.width / 4 + 15) / 16),
                    static_cast<GLuint>((gState.height + 7) / 8), 1);
  // The image writes must be visible before readBack reads the texture through the framebuffer.
  glMemoryBarrier(GL_SHADER_IMAGE_ACCESS_BARRIER_BIT);
}

void readBack(unsigned char* out) {
  glReadBuffer(GL_COLOR_ATTACHMENT0);
  // With a pack buffer bound, the null pointer means offset 0 in that buffer, so the pixels stay
  // on the GPU until they are mapped.
  glReadPixels(0, 0, gState.width / 4, gState.height, GL_RGBA_INTEGER, GL_UNSIGNED_INT, nullptr);
  const void* packed = glMapBufferRange(GL_PIXEL_PACK_BUFFER, 0,
                                        static_cast<GLsizeiptr>(kImageBytes), GL_MAP_READ_BIT);
  if (packed == nullptr) return;
  std::memcpy(out, packed, kImageBytes);
  glUnmapBuffer(GL_PIXEL_PACK_BUFFER);
}

}  // namespace gles30
