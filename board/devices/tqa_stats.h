/* The emulated accelerator's counters, /vboard/tqa-stats: three lines
 * "NAME VALUE" of fixed width, so that the file keeps its size and every
 * process of the board maps it and updates it in place:
 *
 *   requests   blit requests received (refused and failed ones included)
 *   bytes      bytes the accelerator copied
 *   fail-at    the number of the request that is to fail (`vboard fault
 *              DIR blitfail N`), 0 when none
 *
 * Writers hold an open-file-description lock on its byte 0. Shared by the
 * device (tqa_stats.c) and the launcher (`vboard new`, `vboard fault`);
 * plain C. */
#ifndef VBOARD_TQA_STATS_H
#define VBOARD_TQA_STATS_H

#define TQA_STATS_FILE "/vboard/tqa-stats"

/* Lines of TQA_STATS_LINE bytes, the value right-aligned after a name
 * padded to TQA_STATS_NAME bytes. */
#define TQA_STATS_FORMAT "requests %20llu\nbytes    %20llu\nfail-at  %20llu\n"
#define TQA_STATS_LINE 30
#define TQA_STATS_NAME 9
#define TQA_STATS_SIZE (3 * TQA_STATS_LINE)

/* Reads the three values of any spacing. */
#define TQA_STATS_SCAN "requests %llu bytes %llu fail-at %llu"

enum tqa_stat { TQA_REQUESTS, TQA_BYTES, TQA_FAIL_AT };

#endif
