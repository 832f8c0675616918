// sp<T>: a strong reference to a RefBase object; the object is deleted when
// its last strong reference goes.
#pragma once

#include <cstddef>
#include <utility>

namespace android {

template <typename T>
class sp {
 public:
  sp() = default;
  sp(std::nullptr_t) {}
  // Takes a reference on a non-null pointer; wrapping a raw pointer is what first raises a fresh
  // object's count from zero.
  sp(T* other) : ptr_(other) { acquire(); }
  sp(const sp& other) : ptr_(other.ptr_) { acquire(); }
  // Hands the reference over without touching the count and leaves other null.
  sp(sp&& other) noexcept : ptr_(other.ptr_) { other.ptr_ = nullptr; }
  template <typename U>
  sp(const sp<U>& other) : ptr_(other.get()) { acquire(); }
  ~sp() { release(); }

  sp& operator=(const sp& other) {
    // The copy takes its reference before swap hands the old pointer to the temporary, whose
    // destructor releases it, so assigning an sp to itself keeps the object alive.
    sp(other).swap(*this);
    return *this;
  }
  sp& operator=(sp&& other) noexcept {
    sp(std::move(other)).swap(*this);
    return *this;
  }
  sp& operator=(T* other) {
    sp(other).swap(*this);
    return *this;
  }
  sp& operator=(std::nullptr_t) {
    clear();
    return *this;
  }

  void clear() { sp().swap(*this); }
  T* get() const { return ptr_; }
  T& operator*() const { return *ptr_; }
  T* operator->() const { return ptr_; }
  explicit operator bool() const { return ptr_ != nullptr; }

  bool operator==(const sp& other) const { return ptr_ == other.ptr_; }
  bool operator!=(const sp& other) const { return ptr_ != other.ptr_; }
  bool operator==(std::nullptr_t) const { return ptr_ == nullptr; }
  bool operator!=(std::nullptr_t) const { return ptr_ != nullptr; }

 private:
  void swap(sp& other) noexcept { std::swap(ptr_, other.ptr_); }
  void acquire() {
    // this is passed only as the id argument, which RefBase ignores.
    if (ptr_ != nullptr) ptr_->incStrong(this);
  }
  void release() {
    if (ptr_ != nullptr) ptr_->decStrong(this);
  }

  T* ptr_ = nullptr;
};

}  // namespace android
