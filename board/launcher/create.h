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
  // The display's start (empty: as the chip's topology says).
  std::string crtcs;       // "inactive": no CRTC starts active
  std::string connectors;  // "disconnected": no connector is connected
  std::string mode;        // WxH@HZ listed first by the connectors that have it
};

void createBoard(const BoardDir& board, const BoardRequest& request);

}  // namespace vboard
