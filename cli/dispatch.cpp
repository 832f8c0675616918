#include "cli/dispatch.h"

#include "cli/entries.h"

namespace {

const Command kCommands[] = {
    {1, 1, "lxo_main", [](int, int argc, char** argv, const char*) { return lxo_main(argc, argv); }},
    {2, 2, "tqa_test", [](int, int argc, char** argv, const char*) { return tqa_test(argc, argv); }},
    {4, 4, "MaxLoad", [](int, int argc, char** argv, const char* w) { return MaxLoad(2, w, argc, argv); }},
    {5, 5, "MaxFpsTest", [](int, int, char**, const char*) { return MaxFpsTest(0); }},
    {6, 6, "MaxLoad", [](int, int argc, char** argv, const char* w) { return MaxLoad(1, w, argc, argv); }},
    {7, 7, "MaxLoad", [](int, int argc, char** argv, const char* w) { return MaxLoad(3, w, argc, argv); }},
    {8, 8, "Gles11Test", [](int, int, char**, const char*) { return Gles11Test(0, nullptr); }},
    {9, 9, "MaxFpsTest", [](int, int, char**, const char*) { return MaxFpsTest(1); }},
    {10, 10, "Gles30Test", [](int, int, char**, const char*) { return Gles30Test(0, nullptr); }},
    {11, 11, "CLTest", [](int, int, char**, const char*) { return CLTest(0, nullptr); }},
    {12, 12, "vk_info", [](int, int, char**, const char*) { return vk_info(); }},
    {13, 13, "vk_test", [](int, int, char**, const char*) { return vk_test(); }},
    {14, 14, "dumpInfo", [](int, int argc, char** argv, const char*) { return dumpInfo(argc, argv); }},
    {15, 15, "io_qos", [](int, int argc, char** argv, const char*) { return io_qos(argc, argv); }},
    {16, 16, "new_log_ans", [](int, int argc, char** argv, const char*) { return new_log_ans(argc, argv); }},
    {17, 17, "extern_apply", [](int, int argc, char** argv, const char*) { return extern_apply(argc, argv); }},
    {18, 18, "hwc_in", [](int, int argc, char** argv, const char*) { return hwc_in(argc, argv); }},
    {19, 19, "voltage_in", [](int, int argc, char** argv, const char*) { return voltage_in(argc, argv); }},
    {21, 41, "sys_set", [](int code, int, char**, const char*) { return sys_set(code); }},
};

}  // namespace

const Command* find_command(int code) {
  for (const Command& command : kCommands) {
    if (code >= command.first && code <= command.last) return &command;
  }
  return nullptr;
}

void dispatch(int code, int argc, char** argv, const char* word) {
  const Command* command = find_command(code);
  if (command != nullptr) command->run(code, argc, argv, word);
}
