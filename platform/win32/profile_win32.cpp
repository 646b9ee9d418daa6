#include <windows.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "platform/system.h"
#include "platform/win32/text_win32.h"

namespace tapesto {

namespace {

class File {
 public:
  explicit File(HANDLE handle) : handle_(handle) {}
  ~File() {
    if (valid()) CloseHandle(handle_);
  }
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  HANDLE get() const { return handle_; }
  bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }

 private:
  HANDLE handle_;
};

constexpr unsigned char kUtf16Mark[] = {0xFF, 0xFE};

// The file's bytes; empty when it does not exist; false when it cannot be read.
bool ReadBytes(const std::wstring& path, std::string& bytes, bool& exists) {
  bytes.clear();
  File file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  exists = file.valid();
  if (!exists) {
    const DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND;
  }
  char buffer[16384];
  for (;;) {
    DWORD got = 0;
    if (!ReadFile(file.get(), buffer, sizeof buffer, &got, nullptr)) return false;
    if (got == 0) return true;
    bytes.append(buffer, got);
  }
}

// A file in UTF-16, either way round, takes every character.
bool IsUnicode(const std::string& bytes) {
  if (bytes.size() < 2) return false;
  const unsigned char first = static_cast<unsigned char>(bytes[0]);
  const unsigned char second = static_cast<unsigned char>(bytes[1]);
  return (first == 0xFF && second == 0xFE) || (first == 0xFE && second == 0xFF);
}

bool WriteAll(HANDLE file, const void* data, DWORD size) {
  DWORD put = 0;
  return WriteFile(file, data, size, &put, nullptr) && put == size;
}

// The whole file, every line as it stands, in UTF-16 LE with the byte-order mark; a file
// that is not there yet becomes the mark alone. The old file stays whole until the new one
// replaces it.
bool MakeUnicode(const std::wstring& path, const std::string& bytes, bool exists) {
  std::wstring text;
  // A file that an editor marked as UTF-8 is read as such (its mark gives way to UTF-16's).
  constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
  if (std::string_view(bytes).starts_with(kUtf8Mark)) {
    text = Utf16(std::string_view(bytes).substr(kUtf8Mark.size()));
  } else if (!bytes.empty()) {
    const int size = static_cast<int>(bytes.size());
    const int length = MultiByteToWideChar(CP_ACP, 0, bytes.data(), size, nullptr, 0);
    if (length <= 0) return false;
    text.assign(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_ACP, 0, bytes.data(), size, text.data(), length);
  }
  const std::wstring temporary = exists ? path + L".tmp" : path;
  {
    File file(CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr,
                          exists ? CREATE_ALWAYS : CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) return false;
    const bool written =
        WriteAll(file.get(), kUtf16Mark, sizeof kUtf16Mark) &&
        WriteAll(file.get(), text.data(), static_cast<DWORD>(text.size() * sizeof(wchar_t))) &&
        FlushFileBuffers(file.get());
    if (!written) {
      CloseHandle(file.get());
      DeleteFileW(temporary.c_str());
      return false;
    }
  }
  if (!exists) return true;
  // The settings file keeps its own attributes and access rights.
  if (ReplaceFileW(path.c_str(), temporary.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS,
                   nullptr, nullptr))
    return true;
  DeleteFileW(temporary.c_str());
  return false;
}

}  // namespace

std::string SystemProfileFile::ReadString(const std::string& file, const std::string& section,
                                          const std::string& key, const std::string& fallback) {
  wchar_t buffer[2048];
  const DWORD n =
      GetPrivateProfileStringW(Utf16(section).c_str(), Utf16(key).c_str(), Utf16(fallback).c_str(),
                               buffer, sizeof buffer / sizeof buffer[0], Utf16(file).c_str());
  return Utf8(std::wstring_view(buffer, n));
}

bool SystemProfileFile::WriteString(const std::string& file, const std::string& section,
                                    const std::string& key, const std::string& value) {
  const std::wstring path = Utf16(file);
  const std::wstring wideSection = Utf16(section);
  const std::wstring wideKey = Utf16(key);
  const std::wstring wideValue = Utf16(value);

  // A file in the code page keeps its bytes while the value fits it exactly; the system
  // would put a best-fit or default character in place of one that does not.
  const unsigned codePage = GetACP();
  bool fits = true;
  std::string bytes;
  for (const std::wstring* text : {&wideSection, &wideKey, &wideValue})
    fits = fits && ExactlyInCodePage(codePage, *text, bytes);
  if (!fits) {
    bool exists = false;
    if (!ReadBytes(path, bytes, exists)) return false;
    if (!IsUnicode(bytes) && !MakeUnicode(path, bytes, exists)) return false;
  }
  return WritePrivateProfileStringW(wideSection.c_str(), wideKey.c_str(), wideValue.c_str(),
                                    path.c_str()) != 0;
}

// Names are the program's own ASCII: no conversion of the file is needed.
bool SystemProfileFile::DeleteKey(const std::string& file, const std::string& section,
                                  const std::string& key) {
  return WritePrivateProfileStringW(Utf16(section).c_str(), Utf16(key).c_str(), nullptr,
                                    Utf16(file).c_str()) != 0;
}

}  // namespace tapesto
