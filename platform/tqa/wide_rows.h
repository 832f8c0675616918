// Row loops built twice on x86-64: for every processor and for AVX2, which
// does twice the pixels a step; the processor's own is chosen when the
// program starts. Elsewhere the one build is the compiler's own choice.
#pragma once

#if defined(__x86_64__)
#define TQA_WIDE_ROWS __attribute__((target_clones("avx2", "default")))
#else
#define TQA_WIDE_ROWS
#endif

// Helpers of such loops: built into each build of the loop that calls them.
#define TQA_ROW_HELPER inline __attribute__((always_inline))
