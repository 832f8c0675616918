// The set-up lines the GPU window tests print on standard error.
#pragma once

#include <sstream>
#include <string>

// The set-up lines of a window test, without the configuration and GL
// extension lines whose contents are the driver's.
inline std::string setup_lines(const std::string& err) {
  std::istringstream in(err);
  std::string line, kept;
  while (std::getline(in, line)) {
    if (line.rfind(" EGL_BUFFER_SIZE: ", 0) == 0 || line.rfind("GL Extensions = ", 0) == 0) {
      continue;
    }
    if (line.rfind("GL Version = ", 0) == 0) line = "GL Version = ...";
    if (line.rfind("GL Vendor = ", 0) == 0) line = "GL Vendor = ...";
    if (line.rfind("GL Renderer = ", 0) == 0) line = "GL Renderer = ...";
    kept += line + "\n";
  }
  return kept;
}

// What setup_lines keeps of a window test on a window of that size.
inline std::string window_setup(int width, int height) {
  return "EGL version 1.5\n"
         "Chose this configuration:\n"
         "Window dimensions: " + std::to_string(width) + " x " + std::to_string(height) + "\n"
         "GL Version = ...\nGL Vendor = ...\nGL Renderer = ...\n"
         "glGetAttribLocation(\"vPosition\") = 0\n"
         "glGetUniformLocation(\"yuvTexSampler\") = 0\n";
}
