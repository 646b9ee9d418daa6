// Forced into every test source of the Windows builds. The win32 thread model has no
// std::mutex, which only GoogleTest's Notification needs: a helper for its own threading
// tests, which ours never run. GoogleTest itself locks with its own Win32 mutex. This one
// has what GoogleTest's sources ask of it, without std::mutex.
#pragma once

namespace testing::internal {
class Notification {
 public:
  Notification() = default;
  Notification(const Notification&) = delete;
  Notification& operator=(const Notification&) = delete;
  void Notify() { __atomic_store_n(&notified_, true, __ATOMIC_RELEASE); }
  void WaitForNotification() {
    while (!__atomic_load_n(&notified_, __ATOMIC_ACQUIRE)) {
    }
  }

 private:
  bool notified_ = false;
};
}  // namespace testing::internal
#define GTEST_HAS_NOTIFICATION_ 1
