// The GLES 3 compute test's shader: four horizontally adjacent YUV pixels
// (one 32-bit word of each full-resolution plane) to one rgba32ui texel
// holding their four RGBA words.
#pragma once

extern const char kYuvToRgbaComputeShader[];
