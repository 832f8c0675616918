// What the frame-rate and load tests draw: a square over the middle half of
// the viewport in each direction, as a triangle fan, sampling the YUV test
// texture.
#pragma once

#include <GLES2/gl2.h>

extern const GLfloat kQuadVertices[8];

struct QuadProgram {
  GLuint program = 0;
  GLint vPosition = -1;
  GLint yuvTexSampler = -1;
};

// Looks up "vPosition" and "yuvTexSampler" (reported on standard error) and
// sets the viewport to width x height.
void locate_quad_inputs(QuadProgram* quad, GLint width, GLint height);

// Clears to blue and draws the quad with the texture, each GL step checked.
void draw_quad(const QuadProgram& quad, GLuint yuvTex);
