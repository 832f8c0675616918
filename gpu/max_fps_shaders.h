// The frame-rate test's shaders: the YUV test texture on the quad.
#pragma once

extern const char kMaxFpsVertexShader[];
extern const char kMaxFpsFragmentShader[];
