// The display test's -w, -f and -c texts: parse_win, parse_file and the
// chip scene of parse_chip, each over the whole input. What they store
// stays inside the records, terminated.
#include <cstring>

#include "fuzz_input.h"
#include "lxo/presets.h"
#include "lxo/window_buffer_args.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text = input_text(data, size);

  win_cfg window = {};
  if (parse_win(&window, text.c_str()) == 0) {
    FUZZ_CHECK(std::strlen(window.format_str) == 4 && window.fourcc != 0);
  }

  file_cfg buffer = {};
  if (parse_file(&buffer, text.c_str()) == 0) {
    FUZZ_CHECK(std::memchr(buffer.path, '\0', sizeof buffer.path) != nullptr);
    FUZZ_CHECK(std::strlen(buffer.format_str) == 4 && buffer.fourcc != 0);
  }

  chip_scene scene;
  if (chip_scene_of(text.c_str(), &scene) == 0) {
    FUZZ_CHECK(scene.count >= 1 && scene.count <= kPresetWindows && scene.level != 0);
  }
  return 0;
}
