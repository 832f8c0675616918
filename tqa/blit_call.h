// The two functions every accelerator blit of the tests goes through.
#pragma once

#include <VelnorTqa.h>

// Blits count times (timed with the wall clock) and stores the fastest run
// in milliseconds through ms (-1.0 for count 0). 0, or the failed blit's
// status after printing its error line.
int call_tqa(int count, float* ms, tqa_info src, tqa_info dst);

// A blit record of a whole image, by descriptor (address nullptr) or by
// address (fd 0): zeroed, rectangle at (0, 0) of the image size, flag 1.
tqa_info image_record(int fd, void* address, int width, int height, int format);

// A full-image blit: both records zeroed, rectangles at (0, 0) of the image
// size, by descriptor or by address. 0 when call_tqa returned 0, else -1.
int Autotest_common(int src_width, int src_height, int src_fd, int dst_fd, void* src_address,
                    void* dst_address, int dst_width, int dst_height, int src_format, int dst_format,
                    int count, float* ms, unsigned int blend, int rotation);

// Size of a buffer that holds every rotation name.
constexpr int kRotationNameSize = 7;

// Writes the rotation's name; leaves name unchanged for other codes.
int rotate2str(unsigned char rotation, char* name);
