// The accelerator tests' process-wide record and its graphic-buffer set.
#pragma once

#include <VelnorTqa.h>
#include <ui/GraphicBuffer.h>
#include <utils/StrongPointer.h>

#include <cstdint>

// Accelerator generations as the device reports them.
enum tqa_version {
  TQA_UNKNOWN = 0,
  TQA1 = 1,
  TQA1_plus = 2,
  TQA2 = 3,
  TQA2_lite = 4,
  TQA2_Enhance = 5,
};

// Size codes of the buffer pairs and of the performance test.
extern const int RESOLUTION_RATIO_TQA1[2];
extern const int RESOLUTION_RATIO_TQA2[3];

// Width, height and buffer-pair index of a size code.
struct SizeCode {
  int width;
  int height;
  int index;
};
SizeCode size_of_code(int code);

struct _testManager {
  // Destroyed in reverse order: destination buffers first, each from
  // index 2 down to 0.
  android::sp<android::GraphicBuffer> buffer_src[3];
  android::sp<android::GraphicBuffer> buffer_dst[3];
  android::VelnorTqa* tqa;
  tqa_version version;
  uint32_t crc_table[256];
  int src_fd[3];
  int dst_fd[3];
  int case_index;
  int verbose;
  int tqa_clk;
};

extern _testManager testManager;

// Zeroes every field but tqa.
void reset_test_manager();

// Fills testManager.crc_table.
void make_crc_table();

// Checksum of a byte range with testManager.crc_table (the complement of
// the standard CRC-32).
uint32_t buffer_crc(const void* buffer, long size);

// Creates the three graphic-buffer pairs and asks the library for their
// descriptors; returns the status of the last descriptor query.
int create_buffer_set();
