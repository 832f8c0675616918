// The accelerator demo string: parse_demo over the input, then the format,
// rotation and blend its indexes select. Values are digit runs of at most
// kDemoMaxDigits digits, so never negative.
#include "fuzz_input.h"
#include "tqa/demo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text = input_text(data, size);
  DemoParams p;
  if (!parse_demo(text.c_str(), &p)) return 0;
  for (int value : {p.sw, p.sh, p.sx, p.sy, p.SW, p.SH, p.sf, p.dw, p.dh, p.dx, p.dy, p.DW, p.DH, p.df, p.rt, p.bd})
    FUZZ_CHECK(value >= 0);
  FUZZ_CHECK(demo_format(p.sf) > 0 && demo_format(p.df) > 0);
  demo_rotation(p.rt);
  demo_blend(p.bd);
  return 0;
}
