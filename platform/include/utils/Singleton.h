// One process-wide object of a class, made on first use, as the platform's
// utility library offers it.
#pragma once

#include <mutex>

namespace android {

template <typename TYPE>
class Singleton {
 public:
  // Constructs the object under the singleton's lock the first time; every
  // later call returns the same object. It lives until the process exits.
  static TYPE& getInstance() {
    std::lock_guard<std::mutex> lock(sLock);
    if (sInstance == nullptr) sInstance = new TYPE();
    return *sInstance;
  }

 protected:
  Singleton() = default;
  ~Singleton() = default;

 private:
  Singleton(const Singleton&) = delete;
  Singleton& operator=(const Singleton&) = delete;

  static inline std::mutex sLock;
  static inline TYPE* sInstance = nullptr;
};

}  // namespace android
