/*
 * Finds the accelerator generation by opening the device, asking it for its version text and
 * matching that text by prefix against the second generation's versions; a failed open or request
 * counts as the first generation.
 */
#include "device_generation.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <uapi/tqa.h>
#include <unistd.h>

#include <cstring>

namespace tqa {

namespace {

// Driver versions of the second generation, compared by prefix.
const char* const kSecondGeneration[] = {"2.00", "3.00", "3.02", "4.00"};

}  // namespace

int generation_of_version(const char* text) {
  for (const char* prefix : kSecondGeneration)
    if (std::strncmp(text, prefix, std::strlen(prefix)) == 0) return 2;
  return 1;
}

int device_generation() {
  int fd = open(TQA_DEVICE, O_RDWR | O_CLOEXEC);
  if (fd < 0) return 1;
  // The extra zeroed byte keeps the text terminated however much the driver fills.
  char text[TQA_VERSION_SIZE + 1] = {};
  int status = ioctl(fd, TQA_GET_VERSION, text);
  close(fd);
  return status == 0 ? generation_of_version(text) : 1;
}

}  // namespace tqa
