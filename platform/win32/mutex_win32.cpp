#include "platform/win32/mutex_win32.h"

#include <windows.h>

namespace tapesto {

bool Win32NamedMutex::Exists(const std::string& name) {
  HANDLE other = OpenMutexA(MUTEX_ALL_ACCESS, FALSE, name.c_str());
  if (!other) return false;
  CloseHandle(other);
  return true;
}

void Win32NamedMutex::Create(const std::string& name) {
  handle_ = CreateMutexA(nullptr, FALSE, name.c_str());
}

void Win32NamedMutex::Release() { ReleaseMutex(static_cast<HANDLE>(handle_)); }

}  // namespace tapesto
