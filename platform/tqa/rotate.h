// Rotation and mirroring of working planes.
#pragma once

#include "plane.h"

namespace tqa {

// True for 0 (none) and the five rotation codes the accelerator knows.
bool valid_rotation(int code);

// True when the code exchanges width and height (90 and 270 degrees).
bool rotation_swaps_sides(int code);

// The plane turned by a non-zero rotation code.
Plane rotate(const Plane& in, int code);

}  // namespace tqa
