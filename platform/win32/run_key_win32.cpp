#include "platform/win32/run_key_win32.h"

#include <windows.h>

#include <string>

#include "platform/win32/error_text_win32.h"
#include "platform/win32/registry_key_win32.h"
#include "platform/win32/text_win32.h"

namespace tapesto {

namespace {

constexpr wchar_t kRunKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";

RegistryChange Outcome(LONG result) {
  if (result == ERROR_SUCCESS) return {true, ""};
  return {false, SystemErrorText(static_cast<unsigned long>(result))};
}

// %VAR% replaced as the shell does before it starts the value; a variable that is not set
// stays as written.
std::wstring Expanded(const std::wstring& text) {
  std::wstring out(text.size() + 1, L'\0');
  for (int attempt = 0; attempt < 4; ++attempt) {
    const DWORD needed =
        ExpandEnvironmentStringsW(text.c_str(), out.data(), static_cast<DWORD>(out.size()));
    if (needed == 0) return text;
    if (needed <= out.size()) {
      out.resize(needed - 1);
      return out;
    }
    out.assign(needed, L'\0');
  }
  return text;
}

}  // namespace

std::optional<std::string> Win32RunKey::Read(const std::string& name) {
  RegistryKey key;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, kRunKey, 0, KEY_QUERY_VALUE, key.Out()) != ERROR_SUCCESS)
    return std::nullopt;
  const std::wstring valueName = Utf16(name);
  // The value may grow between asking its size and reading it: ask again until it fits.
  std::wstring data;
  for (int attempt = 0; attempt < 4; ++attempt) {
    DWORD type = 0, bytes = 0;
    if (RegQueryValueExW(key.Get(), valueName.c_str(), nullptr, &type, nullptr, &bytes) !=
        ERROR_SUCCESS)
      return std::nullopt;
    if (type != REG_SZ && type != REG_EXPAND_SZ) return std::nullopt;
    // Room for a zero that the stored text may lack.
    data.assign(bytes / sizeof(wchar_t) + 1, L'\0');
    DWORD got = static_cast<DWORD>(data.size() * sizeof(wchar_t));
    const LONG result = RegQueryValueExW(key.Get(), valueName.c_str(), nullptr, &type,
                                         reinterpret_cast<BYTE*>(data.data()), &got);
    if (result == ERROR_MORE_DATA) continue;
    if (result != ERROR_SUCCESS) return std::nullopt;
    data.resize(got / sizeof(wchar_t));
    // The text ends at its first zero, stored or not.
    const size_t end = data.find(L'\0');
    if (end != std::wstring::npos) data.resize(end);
    if (type == REG_EXPAND_SZ) return Utf8(Expanded(data));
    return Utf8(data);
  }
  return std::nullopt;
}

RegistryChange Win32RunKey::Write(const std::string& name, const std::string& value) {
  RegistryKey key;
  LONG result = RegCreateKeyExW(HKEY_CURRENT_USER, kRunKey, 0, nullptr, REG_OPTION_NON_VOLATILE,
                                KEY_SET_VALUE, nullptr, key.Out(), nullptr);
  if (result != ERROR_SUCCESS) return Outcome(result);
  // REG_SZ data carries its zero character.
  const std::wstring data = Utf16(value);
  result = RegSetValueExW(key.Get(), Utf16(name).c_str(), 0, REG_SZ,
                          reinterpret_cast<const BYTE*>(data.c_str()),
                          static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t)));
  return Outcome(result);
}

RegistryChange Win32RunKey::Delete(const std::string& name) {
  RegistryKey key;
  LONG result = RegOpenKeyExW(HKEY_CURRENT_USER, kRunKey, 0, KEY_SET_VALUE, key.Out());
  if (result == ERROR_FILE_NOT_FOUND) return {true, ""};
  if (result != ERROR_SUCCESS) return Outcome(result);
  result = RegDeleteValueW(key.Get(), Utf16(name).c_str());
  if (result == ERROR_FILE_NOT_FOUND) return {true, ""};
  return Outcome(result);
}

}  // namespace tapesto
