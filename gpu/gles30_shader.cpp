#include "gpu/gles30_shader.h"

// Each plane word is unpacked into a column of m (row i: pixel i). m * coef
// gives one pixel per row as red, green, blue, alpha; transposed, column i
// is pixel i, packed with red in the lowest byte.
const char kYuvToRgbaComputeShader[] =
    "#version 310 es\n"
    "precision mediump float;\n"
    "precision mediump uimage2D;\n"
    "struct YUVData {\n"
    "  uint yuv;\n"
    "};\n"
    "uniform int stride;\n"
    "const mat4 coef = mat4(0.864, 0.0, 1.196, 0.0,\n"
    "                       0.664, -0.391, -0.813, 0.0,\n"
    "                       1.164, 2.018, 0.0, 0.0,\n"
    "                       0.0, 0.0, 0.0, 1.0);\n"
    "layout(local_size_x = 16, local_size_y = 8, local_size_z = 1) in;\n"
    "layout(std430, binding = 0) readonly buffer yBuffer { YUVData data[]; } YData;\n"
    "layout(std430, binding = 1) readonly buffer uBuffer { YUVData data[]; } UData;\n"
    "layout(std430, binding = 2) readonly buffer vBuffer { YUVData data[]; } VData;\n"
    "layout(rgba32ui, binding = 1) writeonly uniform uimage2D output_image;\n"
    "void main() {\n"
    "  ivec2 pos = ivec2(gl_GlobalInvocationID.xy);\n"
    "  int index = pos.y * stride + pos.x;\n"
    "  mat4 m = mat4(unpackUnorm4x8(YData.data[index].yuv) - vec4(16.0 / 255.0),\n"
    "                unpackUnorm4x8(UData.data[index].yuv) - vec4(128.0 / 255.0),\n"
    "                unpackUnorm4x8(VData.data[index].yuv) - vec4(128.0 / 255.0),\n"
    "                vec4(1.0));\n"
    "  mat4 rgba = transpose(m * coef);\n"
    "  imageStore(output_image, pos,\n"
    "             uvec4(packUnorm4x8(rgba[0]), packUnorm4x8(rgba[1]),\n"
    "                   packUnorm4x8(rgba[2]), packUnorm4x8(rgba[3])));\n"
    "}\n";
