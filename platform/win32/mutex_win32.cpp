#include "platform/win32/mutex_win32.h"

#include <windows.h>

#include "platform/win32/text_win32.h"

namespace tapesto {

// Asking first and creating after would let two copies started at the same instant both
// find no mutex: the creation itself tells.
bool Win32NamedMutex::CreateFirst(const std::string& name) {
  SetLastError(ERROR_SUCCESS);
  handle_ = CreateMutexW(nullptr, FALSE, Utf16(name).c_str());
  const DWORD error = GetLastError();
  if (error != ERROR_ALREADY_EXISTS && error != ERROR_ACCESS_DENIED) return true;
  if (handle_) CloseHandle(static_cast<HANDLE>(handle_));
  handle_ = nullptr;
  return false;
}

void Win32NamedMutex::Release() { ReleaseMutex(static_cast<HANDLE>(handle_)); }

}  // namespace tapesto
