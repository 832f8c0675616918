// Writes a board's file tree from the operations of its profile.
//
// Operations (PATH is a path as seen inside the board; SOURCE is relative to
// board/files):
//   node PATH TEXT...        sysfs-style file: TEXT and a line feed
//   dir PATH                 directory
//   link PATH TARGET         symbolic link (keep TARGET relative so it
//                            resolves both inside the view and on the host)
//   copy PATH SOURCE         verbatim copy, keeping the source's mode
//   template PATH SOURCE     copy with ${name} replaced by variables
//   prop NAME VALUE...       system property (file /vboard/props/NAME)
//   io ADDR VALUE            initial value of a register for the io tool
//   clk DEPTH NAME RATE      row of /sys/kernel/debug/clk/clk_summary, laid
//                            out as the board's kernel does
//   regulator NAME UV CONSUMER...  /sys/kernel/debug/regulator/NAME
//   device NAME...           platform devices with their power/control node
//   cputopology CPUS FIRST...  topology of each CPU; FIRST: the first CPU of
//                            each cluster
//   gpudriver PATH           the build's GPU driver library (OpenCL entry
//                            points, platform/gpu_driver)
#pragma once

#include "layout.h"
#include "profile.h"

namespace vboard {

void buildTree(const BoardDir& board, const Profile& profile);

}  // namespace vboard
