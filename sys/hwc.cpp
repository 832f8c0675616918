// zy-m -hwc <option>: switches the hardware composer's debug and policy
// properties, each under its legacy sys. name and its vendor. name.
#include <cstdio>
#include <cstring>

#include "common/shell.h"
#include "sys/hwc.h"

namespace {

// Table row: the word matched against argv[2], up to three shell lines run in order, and whether
// the fence-version advice is printed.
struct HwcOption {
  const char* word;
  const char* commands[3];  // run in order; unused ones are null
  bool fenceAdvice;         // the fence options need a recent composer
};

// Only -dump-layer uses all three slots: it runs setenforce 0 before setting both dump properties.
// Every other row sets one value under its sys. and vendor. names and leaves the third slot null.
const HwcOption kHwcOptions[] = {
    {"-dump-layer", {"setenforce 0", "setprop sys.dump true", "setprop vendor.dump true"}, false},
    {"-disable-hwc",
     {"setprop sys.hwc.compose_policy 0", "setprop vendor.hwc.compose_policy 0"},
     false},
    {"-enable-hwc",
     {"setprop sys.hwc.compose_policy 6", "setprop vendor.hwc.compose_policy 6"},
     false},
    {"-disable-releasefence",
     {"setprop sys.hwc.disable_releaseFence 1", "setprop vendor.hwc.disable_releaseFence 1"},
     true},
    {"-enable-releasefence",
     {"setprop sys.hwc.disable_releaseFence 0", "setprop vendor.hwc.disable_releaseFence 0"},
     true},
    {"-forcewait-acquirefence",
     {"setprop sys.hwc.force_wait_acquireFence 1", "setprop vendor.hwc.force_wait_acquireFence 1"},
     true},
    {"-normal-acquirefence",
     {"setprop sys.hwc.force_wait_acquireFence 0", "setprop vendor.hwc.force_wait_acquireFence 0"},
     true},
    {"-disable-primary-hwc",
     {"setprop sys.hwc.compose_policy 2", "setprop vendor.hwc.compose_policy 2"},
     false},
    {"-disable-extend-hwc",
     {"setprop sys.hwc.compose_policy 1", "setprop vendor.hwc.compose_policy 1"},
     false},
};

// The composer version from which the fence options take effect.
constexpr double kFenceHwcVersion = 0.63;

// Linear exact-match search: the first row with that word wins, and an unknown word gives null.
const HwcOption* find_option(const char* word) {
  for (const HwcOption& option : kHwcOptions) {
    if (std::strcmp(option.word, word) == 0) return &option;
  }
  return nullptr;
}

}  // namespace

int hwc_in(int argc, char** argv) {
  // Exactly one option word is accepted; any other word count is treated like an unknown word and
  // prints the help.
  const HwcOption* option = argc == 3 ? find_option(argv[2]) : nullptr;
  if (option == nullptr) {
    std::printf(
        "\nERR:hwc input parameter didn't match ! \n"
        "\nHELP:\n zy-m -hwc\n\t  [-dump-layer]\n\t  [-disable-hwc]\n\t  [-enable-hwc]\n"
        "\t  [-disable-releasefence]\n\t  [-enable-releasefence]\n"
        "\t  [-forcewait-acquirefence]\n\t  [-normal-acquirefence]\n"
        "\t  [-disable-primary-hwc]\n\t  [-disable-extend-hwc]\n\n");
    return -1;
  }
  // Null slots are skipped rather than ending the loop. No line's shell status is checked, so the
  // command is reported even when a setprop fails.
  for (const char* command : option->commands) {
    if (command != nullptr) do_system("%s", command);
  }
  std::printf("\nThe cmd is \"zy-m -hwc %s\"  \n\n", option->word);
  if (option->fenceAdvice) {
    std::printf("\nAdvices: This command should be run at HWC higher than version v%.2f\n\n",
                kFenceHwcVersion);
  }
  std::printf("Now hwc version is:\n");
  // Lists every property line containing ghwc, printed under the version heading.
  do_system("getprop |grep ghwc");
  std::printf("\n\n");
  return 0;
}
