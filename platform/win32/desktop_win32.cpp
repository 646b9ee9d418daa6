#include "platform/win32/desktop_win32.h"

#include <windows.h>
// shellapi.h needs windows.h first.
#include <shellapi.h>

#include "base/errors.h"
#include "platform/win32/error_text_win32.h"
#include "platform/win32/text_win32.h"

namespace tapesto {

Win32DesktopKey::~Win32DesktopKey() { Close(); }

bool Win32DesktopKey::Open() {
  Close();
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, L"Control Panel\\desktop", 0, KEY_ALL_ACCESS, &key) !=
      ERROR_SUCCESS) {
    return false;
  }
  key_ = key;
  return true;
}

bool Win32DesktopKey::SetString(const std::string& name, const std::string& value) {
  if (key_ == nullptr) return false;
  // REG_SZ data carries its zero character.
  const std::wstring data = Utf16(value);
  return RegSetValueExW(static_cast<HKEY>(key_), Utf16(name).c_str(), 0, REG_SZ,
                        reinterpret_cast<const BYTE*>(data.c_str()),
                        static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
}

void Win32DesktopKey::Close() {
  if (key_ == nullptr) return;
  RegCloseKey(static_cast<HKEY>(key_));
  key_ = nullptr;
}

void Win32Desktop::SetWallpaper(const std::string& path) {
  // The empty text (a pointer to a zero character, not a null pointer) removes the
  // wallpaper. The profile is updated; no change notice is broadcast.
  std::wstring wide = Utf16(path);
  SystemParametersInfoW(SPI_SETDESKWALLPAPER, 0, wide.data(), SPIF_UPDATEINIFILE);
}

WindowHandle Win32Desktop::DesktopWindow() { return GetDesktopWindow(); }

int Win32Desktop::ColorDepth() {
  HDC screen = GetDC(nullptr);
  // Without a screen, colour JPEGs become 24-bit bitmaps.
  if (screen == nullptr) return 24;
  int depth = GetDeviceCaps(screen, BITSPIXEL) * GetDeviceCaps(screen, PLANES);
  ReleaseDC(nullptr, screen);
  return depth;
}

namespace {

// The version the system itself reports. RtlGetVersion is asked through GetProcAddress: it is
// not affected by the manifest's compatibility section (GetVersionExW says 6.2 to a program
// that does not name 8.1 or 10 there), and XP's ntdll import library may lack it.
void WindowsVersion(int& major, int& minor) {
  using RtlGetVersionFn = LONG(WINAPI*)(OSVERSIONINFOW*);
  OSVERSIONINFOW info{};
  info.dwOSVersionInfoSize = sizeof info;
  if (HMODULE ntdll = GetModuleHandleW(L"ntdll.dll")) {
    auto get = reinterpret_cast<RtlGetVersionFn>(
        reinterpret_cast<void*>(GetProcAddress(ntdll, "RtlGetVersion")));
    if (get && get(&info) == 0) {
      major = static_cast<int>(info.dwMajorVersion);
      minor = static_cast<int>(info.dwMinorVersion);
      return;
    }
  }
  info = {};
  info.dwOSVersionInfoSize = sizeof info;
  if (GetVersionExW(&info)) {
    major = static_cast<int>(info.dwMajorVersion);
    minor = static_cast<int>(info.dwMinorVersion);
  }
}

}  // namespace

DisplayFacts Win32Desktop::Display() {
  // The manifest declares the program DPI-aware, so these are physical pixels.
  DisplayFacts facts;
  WindowsVersion(facts.WindowsMajor, facts.WindowsMinor);
  facts.Monitor = {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  facts.Desktop = {GetSystemMetrics(SM_CXVIRTUALSCREEN), GetSystemMetrics(SM_CYVIRTUALSCREEN)};
  // GetSystemMetrics gives 0 when it cannot say.
  if (facts.Desktop.Width <= 0 || facts.Desktop.Height <= 0) facts.Desktop = facts.Monitor;
  const COLORREF background = GetSysColor(COLOR_DESKTOP);
  facts.Background = {GetRValue(background), GetGValue(background), GetBValue(background)};
  return facts;
}

void Win32Shell::Open(WindowHandle owner, const std::string& file, const std::string& parameters) {
  ShellExecuteW(static_cast<HWND>(owner), L"open", Utf16(file).c_str(), Utf16(parameters).c_str(),
                nullptr, SW_SHOWNORMAL);
}

void Win32Shell::OpenDocument(WindowHandle owner, const std::string& file) {
  // The shell's own box for a failure is left out: the program says it, naming the file.
  const std::wstring wideFile = Utf16(file);
  SHELLEXECUTEINFOW info{};
  info.cbSize = sizeof info;
  info.fMask = SEE_MASK_FLAG_NO_UI;
  info.hwnd = static_cast<HWND>(owner);
  info.lpVerb = L"open";
  info.lpFile = wideFile.c_str();
  info.lpDirectory = L"";
  info.nShow = SW_SHOWNORMAL;
  SetLastError(ERROR_SUCCESS);
  if (ShellExecuteExW(&info)) return;
  // A document that is missing or that no program opens: said, not passed over. The
  // shell's own codes below 32 name the same errors as the system's, but for these.
  DWORD error = GetLastError();
  if (error == ERROR_SUCCESS) {
    switch (const auto code = reinterpret_cast<INT_PTR>(info.hInstApp)) {
      case 0:
        error = ERROR_NOT_ENOUGH_MEMORY;
        break;
      case SE_ERR_NOASSOC:
      case SE_ERR_ASSOCINCOMPLETE:
        error = ERROR_NO_ASSOCIATION;
        break;
      case SE_ERR_SHARE:
        error = ERROR_SHARING_VIOLATION;
        break;
      case SE_ERR_DDETIMEOUT:
      case SE_ERR_DDEFAIL:
      case SE_ERR_DDEBUSY:
        error = ERROR_DDE_FAIL;
        break;
      case SE_ERR_DLLNOTFOUND:
        error = ERROR_DLL_NOT_FOUND;
        break;
      default:
        error = static_cast<DWORD>(code);
        break;
    }
  }
  // The user said no (to a prompt of the program that opens it): nothing to tell.
  if (error == ERROR_CANCELLED) return;
  throw FileOpenFailed(file, SystemErrorText(error));
}

}  // namespace tapesto
