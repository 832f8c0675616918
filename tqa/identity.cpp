/*
 * Works out which accelerator the board has and prints what it knows about it. get_tqa_version
 * matches the driver's version text against a table of prefixes to get a generation. print_tqa_msg
 * uses that generation to pick a capability text, so generation numbers 1 to 5 must line up with
 * the capability rows in order. get_tqa_clk_and_ddr_fre reads the clock rate from a shell pipeline
 * over the clock summary into the shared testManager record. help_function prints the usage lines.
 */
#include "tqa/identity.h"

#include <android/log.h>
#include <errno.h>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <uapi/tqa.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/fixed_format.h"
#include "common/numbers.h"
#include "common/shell.h"
#include "sys/clk_summary.h"

namespace {

// A prefix is compared over its own length only, so "1.3" also accepts a text such as "1.35".
struct VersionPrefix {
  const char* prefix;
  tqa_version version;
};

// Tested in this order; the first match wins.
const VersionPrefix kVersionPrefixes[] = {
    {"1.3", TQA1}, {"1.6", TQA1_plus}, {"2.00", TQA2}, {"3.00", TQA2}, {"3.02", TQA2_Enhance}, {"4.00", TQA2_lite},
};

// Indexed by generation minus one, so the rows must stay in enum order: TQA1, TQA1_plus, TQA2,
// TQA2_lite (4), TQA2_Enhance (5).
const char* const kCapabilities[] = {
    "TQA version TQA1\n"
    "input  support format : RGBA_8888 RGBA_4444 RGBA_5551 RGB_565 RGB_888 YUV420SP/P YUV422SP/P\n"
    "output support format : RGBA_8888 RGBA_4444 RGBA_5551 RGB_565 RGB_888\n"
    "Max input 8192x8192 Max output 2048x2048\n"
    "Scale limit 1/8 ~ 8",
    "TQA vesion TQA1_plus\n"
    "input  support format : RGBA_8888 RGBA_4444 RGBA_5551 RGB_565 RGB_888 YUV420SP/P YUV422SP/P\n"
    "output support format : RGBA_8888 RGBA_4444 RGBA_5551 RGB_565 RGB_888 YUV420SP/P YUV422SP/P\n"
    "Max input 8192x8192 Max output 2048x2048\n"
    "Scale limit 1/8 ~ 8",
    "TQA vesion TQA2\n"
    "input  support format : RGBA_8888 RGBA_4444 RGBA_5551 RGB_565 RGB_888 YUV420SP/P YUV422SP/P\n"
    "output support format : RGBA_8888 RGBA_4444 RGBA_5551 RGB_565 RGB_888 YUV420SP/P YUV422SP/P\n"
    "Max input 8192x8192 Max output 4096x4096\n"
    "Scale limit 1/16 ~ 16",
    "TQA vesion TQA2_lite\n"
    "input  support format : RGBA_8888 RGBA_4444 RGBA_5551 RGB_565 RGB_888 YUV420SP/P YUV422SP/P\n"
    "4920 and 4920H input format also support YUV420/YUV422 10bit\n"
    "output support format : RGBA_8888 RGBA_4444 RGBA_5551 RGB_565 RGB_888 YUV420SP/P YUV422SP/P\n"
    "Max input 8192x8192 Max output 4096x4096\n"
    "Scale limit 1/8 ~ 8",
    "TQA vesion TQA2_Enhance\n"
    "input  support format : RGBA_8888 RGBA_4444 RGBA_5551 RGB_565 RGB_888 YUV420SP/P YUV422SP/P YUV420/YUV422 "
    "10bitYUV\n"
    "output support format : RGBA_8888 RGBA_4444 RGBA_5551 RGB_565 RGB_888 YUV420SP/P YUV422SP/P YUYV420/422 "
    "UYVY420/422\n"
    "Max input 8192x8192 Max output 4096x4096\n"
    "Scale limit 1/16 ~ 16",
};

// help_function prints one entry per line; the last entry carries its own embedded newlines.
const char* const kUsageLines[] = {
    "\t help  Call help",
    "\t info  Print tqa information",
    "\t test  Begin tqa Autotest test format just Android support",
    "\t perf  Performance test",
    "\t demo  build tqa demo fast by command line",
    "\t demo example : zy-m -tqa demo sw1280sh720sf0dw1280dh720df0rt2sx0sy0dx0dy0",
    "\t\t sw : src witdth, sh: src height, sf : src format;the same to dw dh df\n"
    "\t\t rt1 : rotate 90, rt2 : rotate 180, rt3 : rotate 270, rt4 : mirrorH, rt5 : mirrorV\n"
    "\t\t bd1 : alpha blit 105, bd2 : alpha blit 405\n"
    "\t\t sf0 : RGBA8888, sf1 : RGBX8888, sf2 : BGRA888, sf3 : RGB888\n"
    "\t\t sf4 : RGB565, sf5 : NV21, sf6 : NV12, sf7 : YV21, sf8 : YV12\n"
    "\t\t sf9 : NV16, sf10 : NV61, sf11 : YV16, sf12 : YV61",
};

// The generation of a driver version text (0 when it is not known).
tqa_version version_of_text(const char* text) {
  // Example: "3.02" fails "1.3", "1.6", "2.00" and "3.00", then matches "3.02" and gives
  // TQA2_Enhance; "3.00" and "2.00" both give TQA2.
  for (const VersionPrefix& entry : kVersionPrefixes)
    if (std::strncmp(text, entry.prefix, std::strlen(entry.prefix)) == 0) return entry.version;
  return TQA_UNKNOWN;
}

}  // namespace

int get_tqa_version(tqa_version* out) {
  int fd = open(TQA_DEVICE, O_RDWR);
  if (fd < 0) {
    __android_log_print(ANDROID_LOG_ERROR, "tqaCopyScale", "failed to open tqa:%s.", std::strerror(errno));
    return -19;
  }
  // One byte more than the device fills keeps the text terminated.
  char text[TQA_VERSION_SIZE + 1] = {};
  // On a nonzero result *out is left as the caller had it.
  if (ioctl(fd, TQA_GET_VERSION, text) != 0) {
    const char* reason = std::strerror(errno);
    std::printf(" %s(%d) TQA_BLIT fail: %s", "get_tqa_version", 184, reason);
    __android_log_print(ANDROID_LOG_ERROR, "tqaCopyScale", " %s(%d) TQA_BLIT fail: %s", "get_tqa_version", 185,
                        reason);
    close(fd);
    return -1;
  }
  *out = version_of_text(text);
  close(fd);
  std::printf("version is %s,tqav is %d\n", text, *out);
  return 0;
}

void get_tqa_clk_and_ddr_fre() {
  // Zeroed first so that every early return leaves the rate at 0.
  testManager.tqa_clk = 0;
  char line[kShellLineSize];
  // The awk field number comes from clk_rate_field, and grep -w keeps only the line naming
  // aclk_tqa as a whole word; a command too long for the buffer returns with the rate still 0.
  if (!fixed_format(line, sizeof line, "shell line",
                    "cat /d/clk/clk_summary | grep -w aclk_tqa | busybox awk '{print $%d}'", clk_rate_field()))
    return;
  FILE* pipe = do_popen(line, "r");
  if (pipe == nullptr) return;
  char text[1025] = {};
  // At most 1024 bytes are read, and the terminator written at the read count makes short or empty
  // output a valid string for scan_int.
  size_t length = std::fread(text, 1, sizeof text - 1, pipe);
  text[length] = '\0';
  pclose(pipe);
  scan_int(text, &testManager.tqa_clk);
}

int print_tqa_msg(tqa_version version) {
  // Keeps version - 1 inside the five capability rows; TQA_UNKNOWN (0) is refused here.
  if (version < TQA1 || version > TQA2_Enhance) return -1;
  std::printf("%s\n", kCapabilities[version - 1]);
  return 0;
}

void help_function() {
  std::printf("\t Usage\n ");
  for (const char* line : kUsageLines) std::printf("%s\n", line);
}
