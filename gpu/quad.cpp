#define GL_GLEXT_PROTOTYPES
#include "gpu/quad.h"

#include <GLES2/gl2ext.h>

#include <cstdio>

#include "gpu/egl_check.h"

const GLfloat kQuadVertices[8] = {-0.5f, 0.5f, -0.5f, -0.5f, 0.5f, -0.5f, 0.5f, 0.5f};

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

void draw_quad(const QuadProgram& quad, GLuint yuvTex) {
  glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
  checkGlError("glClearColor");
  glClear(GL_DEPTH_BUFFER_BIT | GL_COLOR_BUFFER_BIT);
  checkGlError("glClear");
  glUseProgram(quad.program);
  checkGlError("glUseProgram");
  glVertexAttribPointer(quad.vPosition, 2, GL_FLOAT, GL_FALSE, 0, kQuadVertices);
  checkGlError("glVertexAttribPointer");
  glEnableVertexAttribArray(quad.vPosition);
  checkGlError("glEnableVertexAttribArray");
  glUniform1i(quad.yuvTexSampler, 0);
  checkGlError("glUniform1i");
  glBindTexture(GL_TEXTURE_EXTERNAL_OES, yuvTex);
  checkGlError("glBindTexture");
  glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
  checkGlError("glDrawArrays");
}
