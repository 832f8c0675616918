// What the frame-rate and load tests draw: a square over the middle half of
// the viewport in each direction, as a triangle fan, sampling the YUV test
// texture.
#pragma once

#include <GLES2/gl2.h>

#include "gpu/egl_window.h"
#include "gpu/yuv_texture.h"

extern const GLfloat kQuadVertices[8];

struct QuadProgram {
  GLuint program = 0;
  GLint vPosition = -1;
  GLint yuvTexSampler = -1;
};

// Builds the YUV test texture into tex and the program of the two shaders
// into quad, looks up "vPosition" and "yuvTexSampler" (reported on standard
// error) and sets the viewport to the surface. kSetupReady, or 1 after the
// failure was reported.
int set_up_quad(const EglSession& egl, const char* vertexShader, const char* fragmentShader,
                YuvTexture* tex, QuadProgram* quad);

// Clears to blue and draws the quad with the texture, each GL step checked.
void draw_quad(const QuadProgram& quad, GLuint yuvTex);
