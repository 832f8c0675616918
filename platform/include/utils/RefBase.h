// Reference-counted objects held by strong pointers (sp<T>).
#pragma once

#include <atomic>

#include <utils/StrongPointer.h>

namespace android {

// Atomic strong-reference count starting at zero; an object is deleted only after some sp has
// taken and then dropped its last reference.
class RefBase {
 public:
  void incStrong(const void* id) const;
  void decStrong(const void* id) const;
  int getStrongCount() const { return count_.load(); }

 protected:
  RefBase() = default;
  virtual ~RefBase() = default;

 private:
  RefBase(const RefBase&) = delete;
  RefBase& operator=(const RefBase&) = delete;
  mutable std::atomic<int> count_{0};
};

inline void RefBase::incStrong(const void*) const { count_.fetch_add(1); }

inline void RefBase::decStrong(const void*) const {
  // Whichever holder moves the count from 1 to 0 deletes the object.
  if (count_.fetch_sub(1) == 1) delete this;
}

}  // namespace android
