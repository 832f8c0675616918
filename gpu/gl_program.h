// Compiling and linking the GPU tests' shaders; failures are reported on
// standard error with the driver's log.
#pragma once

#include <GLES2/gl2.h>

// A compiled shader of shaderType, or 0.
GLuint loadShader(GLenum shaderType, const char* pSource);

// A linked program of the two sources, or 0.
GLuint createProgram(const char* pVertexSource, const char* pFragmentSource);
