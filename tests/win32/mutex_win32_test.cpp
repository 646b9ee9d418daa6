/*
 * Checks that of all who ask for one mutex name exactly one is told it is first: one after
 * another, from four threads at once, and when the existing mutex denies access. Separate objects
 * and threads in one process stand for the program's copies.
 */
#include "platform/win32/mutex_win32.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>

namespace tapesto {
namespace {

std::string TestName(const char* what) {
  // The process id keeps test runs at the same time from meeting on one name.
  return std::string("tapesto_test_") + what + "_" + std::to_string(GetCurrentProcessId());
}

// Takes the mutex without waiting and gives it back; returns the wait's result.
DWORD WINAPI TryTake(void* handle) {
  DWORD result = WaitForSingleObject(static_cast<HANDLE>(handle), 0);
  // Only the thread that took a mutex can release it, so this must happen before the thread ends.
  if (result == WAIT_OBJECT_0) ReleaseMutex(static_cast<HANDLE>(handle));
  return result;
}

TEST(Win32NamedMutex, TheFirstCreatesItUnownedAndEveryLaterOneIsTold) {
  const std::string name = TestName("mutex");
  Win32NamedMutex first;
  EXPECT_TRUE(first.CreateFirst(name));
  Win32NamedMutex second;
  EXPECT_FALSE(second.CreateFirst(name));
  EXPECT_FALSE(second.CreateFirst(name));

  // Created unowned: another thread can take it at once.
  HANDLE other = OpenMutexA(SYNCHRONIZE, FALSE, name.c_str());
  ASSERT_NE(other, nullptr);
  // WAIT_OBJECT_0 is 0, so the start value must differ from it, or a failed GetExitCodeThread
  // could pass for success.
  DWORD taken = WAIT_FAILED;
  // A mutex can be taken again by the thread that owns it, so a try from this thread would prove
  // nothing.
  HANDLE thread = CreateThread(nullptr, 0, TryTake, other, 0, nullptr);
  WaitForSingleObject(thread, 5000);
  GetExitCodeThread(thread, &taken);
  EXPECT_EQ(taken, WAIT_OBJECT_0);
  CloseHandle(thread);
  CloseHandle(other);
  first.Release();  // not owned: no effect, no failure
  EXPECT_FALSE(Win32NamedMutex().CreateFirst(name));
}

// Copies started at the same instant: each asks in one step, so exactly one goes on.
struct Racer {
  HANDLE start = nullptr;
  std::string name;
  // Lives in the racer, not in Race, so that it outlasts the thread and stays until the whole
  // round is counted.
  Win32NamedMutex mutex;
  bool first = false;
};

DWORD WINAPI Race(void* data) {
  auto* racer = static_cast<Racer*>(data);
  WaitForSingleObject(racer->start, 5000);
  racer->first = racer->mutex.CreateFirst(racer->name);
  return 0;
}

TEST(Win32NamedMutex, OfCopiesStartedAtOnceExactlyOneRuns) {
  for (int round = 0; round < 20; ++round) {
    const std::string name = TestName("race") + "_" + std::to_string(round);
    // Manual reset: one SetEvent lets all four threads go. An automatic one would free a single
    // thread and leave the others to their timeout.
    HANDLE start = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    Racer racers[4];
    HANDLE threads[4];
    for (int i = 0; i < 4; ++i) {
      racers[i].start = start;
      racers[i].name = name;
      threads[i] = CreateThread(nullptr, 0, Race, &racers[i], 0, nullptr);
    }
    SetEvent(start);
    // The threads use racers on this stack and write their results there, so all must end before
    // the results are read.
    WaitForMultipleObjects(4, threads, TRUE, 10000);
    int running = 0;
    for (int i = 0; i < 4; ++i) {
      running += racers[i].first ? 1 : 0;
      CloseHandle(threads[i]);
    }
    CloseHandle(start);
    EXPECT_EQ(running, 1) << "round " << round;
  }
}

TEST(Win32NamedMutex, AMutexThatDeniesAccessCountsAsAnotherCopy) {
  // A copy of another elevation: its mutex lets this one do nothing with it.
  SECURITY_DESCRIPTOR descriptor;
  ASSERT_TRUE(InitializeSecurityDescriptor(&descriptor, SECURITY_DESCRIPTOR_REVISION));
  // An access list without entries grants nobody anything, whereas a null list would grant
  // everyone everything.
  ACL acl;
  ASSERT_TRUE(InitializeAcl(&acl, sizeof acl, ACL_REVISION));
  ASSERT_TRUE(SetSecurityDescriptorDacl(&descriptor, TRUE, &acl, FALSE));
  SECURITY_ATTRIBUTES attributes{sizeof attributes, &descriptor, FALSE};
  const std::string name = TestName("denied");
  HANDLE other = CreateMutexA(&attributes, FALSE, name.c_str());
  ASSERT_NE(other, nullptr);
  SetLastError(ERROR_SUCCESS);
  // Proves that the list is enforced here. Otherwise CreateFirst could return false merely because
  // the name exists, and the denied case would go untested.
  HANDLE probe = CreateMutexA(nullptr, FALSE, name.c_str());
  // Read before CloseHandle, which may change the last error.
  const DWORD probeError = GetLastError();
  if (probe) CloseHandle(probe);
  ASSERT_EQ(probeError, static_cast<DWORD>(ERROR_ACCESS_DENIED)) << "the list denies nothing";
  EXPECT_FALSE(Win32NamedMutex().CreateFirst(name));
  CloseHandle(other);
}

}  // namespace
}  // namespace tapesto
