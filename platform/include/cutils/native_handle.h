// The platform's native handle: a small record of file descriptors and
// integers that names a buffer across processes and libraries.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

typedef struct native_handle {
  int version;  // sizeof(native_handle_t)
  int numFds;   // number of descriptors at the start of data[]
  int numInts;  // number of integers following them
  int data[0];
} native_handle_t;

typedef const native_handle_t* buffer_handle_t;

// Allocates a handle with room for numFds descriptors and numInts integers
// (all zero); nullptr when the counts are out of range or memory is short.
native_handle_t* native_handle_create(int numFds, int numInts);

// Closes the handle's descriptors; 0, or -EINVAL for a null handle.
int native_handle_close(const native_handle_t* h);

// Frees the handle record (its descriptors stay open); 0, or -EINVAL.
int native_handle_delete(native_handle_t* h);

#ifdef __cplusplus
}
#endif
