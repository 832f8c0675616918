/*
 * Sets up and draws the textured quad shared by the frame-rate and load tests. set_up_quad must
 * run first, because draw_quad uses the program and locations it stores in QuadProgram. The define
 * comes before the includes so that gl2ext.h also declares its function prototypes.
 */
#define GL_GLEXT_PROTOTYPES
#include "gpu/quad.h"

#include <GLES2/gl2ext.h>

#include <cstdio>

#include "gpu/egl_check.h"
#include "gpu/gl_program.h"

// The corners run top-left, bottom-left, bottom-right, top-right, so a four-vertex fan makes two
// triangles covering the square.
const GLfloat kQuadVertices[8] = {-0.5f, 0.5f, -0.5f, -0.5f, 0.5f, -0.5f, 0.5f, 0.5f};

namespace {

void locate_quad_inputs(QuadProgram* quad, GLint width, GLint height) {
  quad->vPosition = glGetAttribLocation(quad->program, "vPosition");
  checkGlError("glGetAttribLocation");
  std::fprintf(stderr, "glGetAttribLocation(\"vPosition\") = %d\n", quad->vPosition);
  quad->yuvTexSampler = glGetUniformLocation(quad->program, "yuvTexSampler");
  checkGlError("glGetUniformLocation");
  std::fprintf(stderr, "glGetUniformLocation(\"yuvTexSampler\") = %d\n", quad->yuvTexSampler);
  glViewport(0, 0, width, height);
  checkGlError("glViewport");
}

}  // namespace

int set_up_quad(const EglSession& egl, const char* vertexShader, const char* fragmentShader,
                YuvTexture* tex, QuadProgram* quad) {
  // The texture is set up before the program, and either failure returns 1 rather than
  // kSetupReady.
  if (!setupYuvTexSurface(egl.dpy, egl.context, tex)) {
    std::fprintf(stderr, "Could not set up texture surface.\n");
    return 1;
  }
  quad->program = createProgram(vertexShader, fragmentShader);
  if (quad->program == 0) {
    std::fprintf(stderr, "Could not set up graphics.\n");
    return 1;
  }
  locate_quad_inputs(quad, egl.width, egl.height);
  return kSetupReady;
}

void draw_quad(const QuadProgram& quad, GLuint yuvTex) {
  glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
  checkGlError("glClearColor");
  glClear(GL_DEPTH_BUFFER_BIT | GL_COLOR_BUFFER_BIT);
  checkGlError("glClear");
  glUseProgram(quad.program);
  checkGlError("glUseProgram");
  // The vertices come from client memory, so no vertex buffer may be bound to GL_ARRAY_BUFFER when
  // this runs.
  glVertexAttribPointer(quad.vPosition, 2, GL_FLOAT, GL_FALSE, 0, kQuadVertices);
  checkGlError("glVertexAttribPointer");
  glEnableVertexAttribArray(quad.vPosition);
  checkGlError("glEnableVertexAttribArray");
  // The sampler reads texture unit 0, which is where the external texture is then bound.
  glUniform1i(quad.yuvTexSampler, 0);
  checkGlError("glUniform1i");
  glBindTexture(GL_TEXTURE_EXTERNAL_OES, yuvTex);
  checkGlError("glBindTexture");
  glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
  checkGlError("glDrawArrays");
}
