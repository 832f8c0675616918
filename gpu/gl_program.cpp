/*
 * Compiles two GLSL sources into shaders and links them into a program; a failure returns 0 after
 * printing the driver's log, and the failed shader or program is deleted.
 */
#include "gpu/gl_program.h"

#include <cstdio>
#include <cstdlib>

#include "gpu/egl_check.h"

namespace {

// Room for a compile log when the driver does not tell its length.
constexpr GLint kGuessedLogLength = 4096;

}  // namespace

GLuint loadShader(GLenum shaderType, const char* pSource) {
  GLuint shader = glCreateShader(shaderType);
  if (shader == 0) return 0;
  glShaderSource(shader, 1, &pSource, nullptr);
  glCompileShader(shader);
  GLint compiled = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
  if (compiled) return shader;
  GLint infoLen = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &infoLen);
  // A reported length of 0 still gets a buffer of kGuessedLogLength bytes, so a log the driver
  // does hold can be printed.
  if (infoLen == 0) {
    std::fprintf(stderr, "Guessing at GL_INFO_LOG_LENGTH size\n");
    infoLen = kGuessedLogLength;
  }
  // calloc zeroes the buffer, so it prints as an empty string when the driver writes no log; a
  // failed allocation only skips the print.
  if (char* buf = static_cast<char*>(std::calloc(static_cast<size_t>(infoLen), 1))) {
    glGetShaderInfoLog(shader, infoLen, nullptr, buf);
    std::fprintf(stderr, "Could not compile shader %d:\n%s\n", shaderType, buf);
    std::free(buf);
  }
  glDeleteShader(shader);
  return 0;
}

GLuint createProgram(const char* pVertexSource, const char* pFragmentSource) {
  GLuint vertexShader = loadShader(GL_VERTEX_SHADER, pVertexSource);
  if (vertexShader == 0) return 0;
  GLuint pixelShader = loadShader(GL_FRAGMENT_SHADER, pFragmentSource);
  if (pixelShader == 0) return 0;
  GLuint program = glCreateProgram();
  if (program == 0) return 0;
  glAttachShader(program, vertexShader);
  checkGlError("glAttachShader");
  glAttachShader(program, pixelShader);
  checkGlError("glAttachShader");
  glLinkProgram(program);
  GLint linkStatus = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &linkStatus);
  if (linkStatus == GL_TRUE) return program;
  GLint bufLength = 0;
  glGetProgramiv(program, GL_INFO_LOG_LENGTH, &bufLength);
  // Unlike loadShader, no size is guessed for a link log of length 0: nothing is printed and the
  // program is deleted.
  if (bufLength != 0) {
    if (char* buf = static_cast<char*>(std::calloc(static_cast<size_t>(bufLength), 1))) {
      glGetProgramInfoLog(program, bufLength, nullptr, buf);
      std::fprintf(stderr, "Could not link program:\n%s\n", buf);
      std::free(buf);
    }
  }
  glDeleteProgram(program);
  return 0;
}
