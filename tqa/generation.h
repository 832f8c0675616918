// What the accelerator tests do differently on the two generations of the
// accelerator: one row each.
#pragma once

#include <cstdint>

#include "tqa/test_manager.h"

struct TqaGeneration {
  // Performance test: the size codes it blits and the pixels the
  // accelerator moves per clock.
  const int* perfSizes;
  int perfSizeCount;
  float pixelsPerClock;
  // Auto test: the checksums of the alpha-blend and scaling cases, the
  // sources of the two scaling passes and the factor the first scales up
  // and the second down by.
  const uint32_t* alphaReferences;
  const uint32_t* scaleReferences;
  int scaleSources[2][2];  // width, height
  float scaleFactor;
};

// The row of a version: the second generation from TQA2 on.
const TqaGeneration& tqa_generation(tqa_version version);
