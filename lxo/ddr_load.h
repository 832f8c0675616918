// Memory-bus load beside the display test: the 2D accelerator copies one
// buffer into another, back to back, for as long as the process lives.
#pragma once

#include <pthread.h>

#include <cstdint>

#include <uapi/tqa.h>

// Starts tqa_thread with the level (its buffers are 320 x level*128
// pixels); the thread runs until the process ends or the accelerator
// fails. Returns 0.
int improve_system_DDR_load_by_tqa(pthread_t* thread, const uint32_t* level);

// The load thread's body; its argument carries the level itself, so the
// caller's variable may go away at once.
void* tqa_thread(void* level);

// The height of the level's buffers (level x 128 rows) in *rows; false
// when it does not fit the copy request's 16-bit height.
bool load_rows(uint32_t level, uint32_t* rows);

// The copy request of the whole of buffer A onto buffer B, both 32-bit
// pixels of the given size, given as dma-buf descriptors.
tqa_blit_req load_copy_request(int src_fd, int dst_fd, uint32_t width, uint32_t height);
