// Memory-bus load beside the display test: the 2D accelerator copies one
// buffer into another, back to back, for as long as the process lives.
#pragma once

#include <pthread.h>

#include <cstdint>

// Starts tqa_thread with the level (its buffers are 320 x level*128
// pixels); the thread runs until the process ends. Returns 0.
int improve_system_DDR_load_by_tqa(pthread_t* thread, const uint32_t* level);

