// The OpenGL ES tests' entry functions.
#pragma once

// MaxLoad's modes: max-load, perf, max-load-bg.
enum MaxLoadMode { kLoadForeground = 1, kLoadPerf = 2, kLoadBackground = 3 };

// max-fps (gles20 0) and gles20 (gles20 1).
int MaxFpsTest(int gles20);
// max-load, perf and max-load-bg; `word` is the word after the test's name
// (run time or -scan-freq) or nullptr.
int MaxLoad(int mode, const char* word, int argc, char** argv);
int Gles11Test(int argc, char** argv);
int Gles30Test(int argc, char** argv);
