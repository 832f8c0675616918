// The frame-rate test's end rule and its rate.
#pragma once

// The frame loop stops at the first frame at which this much has passed.
constexpr long kMaxFpsRunMs = 5001;

// frames x 1000 / elapsed milliseconds, in single precision.
inline float frames_per_second(int frames, long elapsedMs) {
  return static_cast<float>(frames) * 1000.0f / static_cast<float>(elapsedMs);
}
