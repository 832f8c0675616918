// `vboard new`: makes a board directory from a chip profile.
#pragma once

#include "layout.h"

#include <string>

namespace vboard {

struct BoardRequest {
  std::string chip;
  std::string android = "11";
  std::string kernel = "4.19";
  std::string tqaVersion;  // version text of /dev/tqa; empty: the chip's
};

void createBoard(const BoardDir& board, const BoardRequest& request);

}  // namespace vboard
