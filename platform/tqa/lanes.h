// The row loops' vectors (the compilers' vector extension: SSE or AVX on
// x86-64, NEON on ARM) and the steps they share. Vectors go by reference
// where a helper may not be inlined: their passing by value differs
// between processors.
#pragma once

#include <cstdint>
#include <cstring>

#include "wide_rows.h"

namespace tqa {

using U16x16 = uint16_t __attribute__((vector_size(32)));
using I16x16 = int16_t __attribute__((vector_size(32)));
using U32x8 = uint32_t __attribute__((vector_size(32)));
using U8x32 = uint8_t __attribute__((vector_size(32)));
using U16x8 = uint16_t __attribute__((vector_size(16)));
using U8x16 = uint8_t __attribute__((vector_size(16)));
using U16x4 = uint16_t __attribute__((vector_size(8)));
using U8x8 = uint8_t __attribute__((vector_size(8)));
using U16x2 = uint16_t __attribute__((vector_size(4)));

// Bytes from memory, each in a lane of V.
template <typename V, typename Bytes>
TQA_ROW_HELPER void widen(const uint8_t* bytes, V& out) {
  Bytes b;
  std::memcpy(&b, bytes, sizeof b);
  out = __builtin_convertvector(b, V);
}

// Each lane held to 0..255, as bytes.
TQA_ROW_HELPER U8x16 clamp_bytes(const I16x16& v) {
  I16x16 low = v & ~(v >> 15);
  I16x16 over = (255 - low) >> 15;
  return __builtin_convertvector((low & ~over) | (over & 255), U8x16);
}

}  // namespace tqa
