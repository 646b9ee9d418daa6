/*
 * Reads and writes the current user's light or dark theme settings in the registry and tells
 * running windows about a change. Writing only stores a value, so AnnounceChange has to follow for
 * open windows to hear of it.
 */
#include "platform/win32/theme_win32.h"

#include <windows.h>

#include "platform/win32/error_text_win32.h"
#include "platform/win32/registry_key_win32.h"
#include "platform/win32/text_win32.h"

namespace tapesto {

namespace {

constexpr wchar_t kPersonalizeKey[] =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";

// Empty when the value is missing, has another type or is not exactly four bytes, so the caller
// never takes stray data for a setting.
std::optional<uint32_t> DwordValue(HKEY key, const wchar_t* name) {
  DWORD type = 0, data = 0, size = sizeof data;
  if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&data), &size) !=
          ERROR_SUCCESS ||
      type != REG_DWORD || size != sizeof data)
    return std::nullopt;
  return data;
}

}  // namespace

ThemeValues Win32Theme::Read() {
  RegistryKey key;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, kPersonalizeKey, 0, KEY_QUERY_VALUE, key.Out()) !=
      ERROR_SUCCESS)
    return {};
  return {DwordValue(key.Get(), L"AppsUseLightTheme"),
          DwordValue(key.Get(), L"SystemUsesLightTheme")};
}

RegistryChange Win32Theme::Write(const std::string& name, uint32_t value) {
  RegistryKey key;
  // Opens the key without creating it: where it does not exist, the write fails and returns the
  // system's text.
  LONG result = RegOpenKeyExW(HKEY_CURRENT_USER, kPersonalizeKey, 0, KEY_SET_VALUE, key.Out());
  if (result == ERROR_SUCCESS) {
    const DWORD data = value;
    result = RegSetValueExW(key.Get(), Utf16(name).c_str(), 0, REG_DWORD,
                            reinterpret_cast<const BYTE*>(&data), sizeof data);
  }
  if (result == ERROR_SUCCESS) return {true, ""};
  return {false, SystemErrorText(static_cast<unsigned long>(result))};
}

void Win32Theme::AnnounceChange() {
  DWORD_PTR answer = 0;
  // The timeout counts for each window in turn, so several slow ones can add up to more than
  // kAnswerMs; hung windows are skipped.
  SendMessageTimeoutW(HWND_BROADCAST, WM_SETTINGCHANGE, 0,
                      reinterpret_cast<LPARAM>(L"ImmersiveColorSet"), SMTO_ABORTIFHUNG, kAnswerMs,
                      &answer);
}

}  // namespace tapesto
