// The process's binder state and its thread pool. The host has no binder
// driver and nothing to serve: the compositor stand-in answers in-process.
#pragma once

#include <utils/RefBase.h>

namespace android {

class ProcessState : public RefBase {
 public:
  static sp<ProcessState> self();
  void startThreadPool();
  bool isThreadPoolStarted() const { return started_; }

 private:
  ProcessState() = default;
  bool started_ = false;
};

}  // namespace android
