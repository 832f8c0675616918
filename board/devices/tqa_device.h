/* The emulated accelerator /dev/tqa inside: its counters (tqa_stats.c) and
 * its copy engine (tqa_blit.c); tqa_device.c answers the requests. */
#pragma once

#include <stdint.h>

#include <uapi/tqa.h>

/* Inside the interposer only: not to be found by the programs it is
 * preloaded into. */
#define TQA_INTERNAL __attribute__((visibility("hidden")))

/* Starts a blit request: the engine is the caller's until tqa_stats_end
 * (one request at a time of all the board's processes, as one engine
 * works). Counts the request and tells whether it is the one the board was
 * told to fail. A board whose counters cannot be kept still copies,
 * uncounted. */
TQA_INTERNAL int tqa_stats_begin(void);
/* Adds the bytes the request copied and gives the device back. */
TQA_INTERNAL void tqa_stats_end(uint64_t bytes);

/* Copies the request's source rectangle into its destination's, clipped to
 * the destination's clip rectangle; 0 with the bytes copied, or -1 with
 * errno (EINVAL for a record the engine cannot carry out, EBADF for a
 * descriptor that is not a buffer). Call between tqa_stats_begin and
 * tqa_stats_end. */
TQA_INTERNAL int tqa_blit(const struct tqa_blit_req* req, uint64_t* bytes);
