// The load test's blur shaders.
#pragma once

extern const char kBlurVertexShader[];
extern const char kBlurFragmentShader[];
