#version 450
// The triangle's corners are red, green and blue, blended across it.
layout(location = 0) in vec3 position;
layout(location = 0) out vec3 colour;

const vec3 kCornerColours[3] = vec3[](vec3(1.0, 0.0, 0.0), vec3(0.0, 1.0, 0.0), vec3(0.0, 0.0, 1.0));

void main() {
  gl_Position = vec4(position, 1.0);
  colour = kCornerColours[gl_VertexIndex % 3];
}
