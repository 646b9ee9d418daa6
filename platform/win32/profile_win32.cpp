#include "platform/win32/profile_win32.h"

#include <windows.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "platform/system.h"
#include "platform/win32/text_win32.h"

namespace tapesto {

ProfileRewriteCalls& ProfileRewrite() {
  static ProfileRewriteCalls calls;
  return calls;
}

namespace {

// Closed once: by Close, or else when it goes.
class File {
 public:
  explicit File(HANDLE handle) : handle_(handle) {}
  ~File() { Close(); }
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  HANDLE get() const { return handle_; }
  bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
  void Close() {
    if (valid()) ProfileRewrite().Close(handle_);
    handle_ = INVALID_HANDLE_VALUE;
  }

 private:
  HANDLE handle_;
};

// A virus scanner or an indexer that holds the fresh file a moment makes its replacing
// fail (1175 to 1177): tried again for about half a second.
constexpr int kPlacingTries = 5;
constexpr DWORD kPlacingPause = 100;

bool Exists(const std::wstring& path) {
  return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool HeldByAnother(DWORD error) {
  return error == ERROR_UNABLE_TO_REMOVE_REPLACED || error == ERROR_UNABLE_TO_MOVE_REPLACEMENT ||
         error == ERROR_UNABLE_TO_MOVE_REPLACEMENT_2;
}

// The new file takes the old one's name, which keeps its attributes and access rights.
// After 1176 or 1177 the old file may be gone from its name (1177: kept under another):
// the new one then moves there, or is copied when it cannot move; it is never deleted
// while the settings file is missing, so they never vanish.
bool PutInPlace(const std::wstring& path, const std::wstring& temporary) {
  const ProfileRewriteCalls& calls = ProfileRewrite();
  for (int attempt = 1;; ++attempt) {
    if (calls.Replace(path.c_str(), temporary.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS,
                      nullptr, nullptr))
      return true;
    const DWORD error = GetLastError();
    if (!Exists(path)) break;
    if (!HeldByAnother(error) || attempt == kPlacingTries) {
      DeleteFileW(temporary.c_str());
      return false;
    }
    Sleep(kPlacingPause);
  }
  for (int attempt = 1; attempt <= kPlacingTries; ++attempt) {
    if (calls.Move(temporary.c_str(), path.c_str(),
                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
      return true;
    if (attempt < kPlacingTries) Sleep(kPlacingPause);
  }
  if (!CopyFileW(temporary.c_str(), path.c_str(), TRUE)) return false;  // the new file stays
  DeleteFileW(temporary.c_str());
  return true;
}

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
  return ProfileRewrite().Write(file, data, size, &put, nullptr) && put == size;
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
        ProfileRewrite().Flush(file.get());
    file.Close();
    if (!written) {
      DeleteFileW(temporary.c_str());
      return false;
    }
  }
  return !exists || PutInPlace(path, temporary);
}

}  // namespace

std::string SystemProfileFile::ReadString(const std::string& file, const std::string& section,
                                          const std::string& key, const std::string& fallback) {
  wchar_t buffer[2048];
  constexpr DWORD kSize = sizeof buffer / sizeof buffer[0];
  DWORD n = GetPrivateProfileStringW(Utf16(section).c_str(), Utf16(key).c_str(),
                                     Utf16(fallback).c_str(), buffer, kSize, Utf16(file).c_str());
  // A value cut to fit ends before a character of two units rather than in it.
  if (n == kSize - 1 && IS_HIGH_SURROGATE(buffer[n - 1])) --n;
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
