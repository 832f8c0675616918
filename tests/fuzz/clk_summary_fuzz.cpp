// The clock summary's captured lines: the GPU and DDR rows and their rate
// column, on both kernels.
#include "fuzz_input.h"
#include "sys/clk_summary.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text = input_text(data, size);
  int rate = 0;
  clk_gpu_rate(text.c_str(), &rate);
  if (const char* row = clk_ddr_row(text.c_str()))
    for (bool kernel419 : {false, true}) clk_row_rate(row, clk_rate_field_for(kernel419));
  for (int field = 0; field <= 6; ++field) clk_row_rate(text.c_str(), field);
  return 0;
}
