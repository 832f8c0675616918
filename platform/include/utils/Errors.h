// Status codes of the platform's C++ libraries (negated errno values).
#pragma once

#include <cerrno>
#include <cstdint>

namespace android {

typedef int32_t status_t;

enum {
  OK = 0,
  NO_ERROR = 0,
  NAME_NOT_FOUND = -ENOENT,
  NO_MEMORY = -ENOMEM,
  NO_INIT = -ENODEV,
  BAD_VALUE = -EINVAL,
  INVALID_OPERATION = -ENOSYS,
};

}  // namespace android
