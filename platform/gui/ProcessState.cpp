// Host binder state: there is no driver and nothing to serve, so the
// thread pool is only marked as started.
#include <binder/ProcessState.h>

namespace android {

sp<ProcessState> ProcessState::self() {
  static sp<ProcessState> state = new ProcessState();
  return state;
}

void ProcessState::startThreadPool() { started_ = true; }

}  // namespace android
