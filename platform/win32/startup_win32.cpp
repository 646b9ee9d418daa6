#include "platform/win32/startup_win32.h"

#include <windows.h>
// windows.h first
#include <objbase.h>

namespace tapesto {

void RestrictDllSearch() {
  SetDllDirectoryW(L"");
  // Vista and 7 with update KB2533623, and every Windows since 8; XP has no such export,
  // so the call is looked up.
  using SetDefaultDllDirectoriesCall = BOOL(WINAPI*)(DWORD);
  HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
  FARPROC found = kernel ? GetProcAddress(kernel, "SetDefaultDllDirectories") : nullptr;
  if (!found) return;
  constexpr DWORD kSystemFolderOnly = 0x00000800;  // LOAD_LIBRARY_SEARCH_SYSTEM32
  reinterpret_cast<SetDefaultDllDirectoriesCall>(reinterpret_cast<void (*)()>(found))(
      kSystemFolderOnly);
}

ComApartment::ComApartment() {
  initialized_ =
      SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE));
}

ComApartment::~ComApartment() {
  if (initialized_) CoUninitialize();
}

}  // namespace tapesto
