// A reference to an object of another process (here: a display token).
#pragma once

#include <utils/RefBase.h>

namespace android {

class IBinder : public RefBase {};

}  // namespace android
