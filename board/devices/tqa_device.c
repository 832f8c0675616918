/* /dev/tqa: answers the driver's get-version request with the board's
 * version text and carries out its synchronous blit request as a copy
 * between the two dma-buf descriptors of the request record (tqa_blit.c),
 * counted in the board's counters (tqa_stats.c). */
#include <errno.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include "devices.h"
#include "tqa_device.h"

/* The board's version text, one line. */
#define TQA_VERSION_FILE "/vboard/tqa-version"

static int get_version(char* text) {
  FILE* file = fopen(TQA_VERSION_FILE, "re");
  if (file == NULL) {
    errno = ENODEV;
    return -1;
  }
  char line[TQA_VERSION_SIZE + 1] = {0};
  size_t length = fread(line, 1, TQA_VERSION_SIZE, file);
  fclose(file);
  while (length > 0 && (line[length - 1] == '\n' || line[length - 1] == '\r')) line[--length] = '\0';
  memset(text, 0, TQA_VERSION_SIZE);
  memcpy(text, line, length < TQA_VERSION_SIZE ? length : TQA_VERSION_SIZE - 1);
  return 0;
}

/* The request the board was told to fail fails as a device error. */
static int blit(const struct tqa_blit_req* req) {
  uint64_t bytes = 0;
  int result = -1;
  if (tqa_stats_begin())
    errno = EIO;
  else
    result = tqa_blit(req, &bytes);
  int err = errno;
  tqa_stats_end(bytes);
  errno = err;
  return result;
}

int tqa_ioctl(int fd, unsigned long request, void* arg) {
  (void)fd;
  if (arg == NULL) {
    errno = EFAULT;
    return -1;
  }
  switch (request) {
    case TQA_GET_VERSION:
      return get_version(arg);
    case TQA_BLIT_SYNC:
      return blit(arg);
    default:
      errno = ENOTTY;
      return -1;
  }
}
