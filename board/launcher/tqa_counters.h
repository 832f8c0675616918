// The emulated accelerator's counters (/vboard/tqa-stats, laid out by
// board/devices/tqa_stats.h) as the launcher writes them.
#pragma once

#include "layout.h"

namespace vboard {

// Zero counters on a new board.
void resetTqaCounters(const BoardDir& board);

// The Nth blit request from now on fails (N >= 1).
void failTqaRequest(const BoardDir& board, unsigned long long n);

}  // namespace vboard
