#include "platform/win32/mutex_win32.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

namespace tapesto {
namespace {

// Takes the mutex without waiting and gives it back; returns the wait's result.
DWORD WINAPI TryTake(void* handle) {
  DWORD result = WaitForSingleObject(static_cast<HANDLE>(handle), 0);
  if (result == WAIT_OBJECT_0) ReleaseMutex(static_cast<HANDLE>(handle));
  return result;
}

TEST(Win32NamedMutex, IsFoundOnceCreatedAndIsCreatedUnowned) {
  const std::string name = "tapesto_test_mutex_" + std::to_string(GetCurrentProcessId());
  Win32NamedMutex mutex;
  EXPECT_FALSE(mutex.Exists(name));
  mutex.Create(name);
  EXPECT_TRUE(mutex.Exists(name));
  EXPECT_TRUE(mutex.Exists(name));

  // Created unowned: another thread can take it at once.
  HANDLE other = OpenMutexA(SYNCHRONIZE, FALSE, name.c_str());
  ASSERT_NE(other, nullptr);
  DWORD taken = WAIT_FAILED;
  HANDLE thread = CreateThread(nullptr, 0, TryTake, other, 0, nullptr);
  WaitForSingleObject(thread, 5000);
  GetExitCodeThread(thread, &taken);
  EXPECT_EQ(taken, WAIT_OBJECT_0);
  CloseHandle(thread);
  CloseHandle(other);
  mutex.Release();  // not owned: no effect, no failure
  EXPECT_TRUE(mutex.Exists(name));
}

}  // namespace
}  // namespace tapesto
