/*
 * File access through the W calls, with paths turned from UTF-8 into UTF-16 at each call. Whole
 * reads, stepwise reads and writes move at most kChunk bytes per call, and Handle closes the file
 * even when an exception leaves the function. A failed open or create throws with the full path
 * and the system's reason; a failed transfer throws a stream error.
 */
#include <windows.h>

#include <algorithm>

#include "base/errors.h"
#include "platform/system.h"
#include "platform/win32/error_text_win32.h"
#include "platform/win32/text_win32.h"

namespace tapesto {

namespace {

// Large single transfers can fail on network shares; a few MiB per call cost nothing.
constexpr DWORD kChunk = 16u << 20;

// Used for error messages, so a path that cannot be resolved or does not fit the buffer is
// returned as given instead of failing.
std::string FullPath(const std::string& path) {
  wchar_t full[MAX_PATH * 4];
  const DWORD length =
      GetFullPathNameW(Utf16(path).c_str(), sizeof full / sizeof full[0], full, nullptr);
  // On success the length leaves out the zero character; for a buffer too small it is the size
  // needed, hence the >= test.
  if (length == 0 || length >= sizeof full / sizeof full[0]) return path;
  return Utf8(std::wstring_view(full, length));
}

// Owns one file handle. It cannot be copied, since two owners would close the same handle twice.
class Handle {
 public:
  explicit Handle(HANDLE handle) : handle_(handle) {}
  ~Handle() {
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  HANDLE get() const { return handle_; }
  bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }

 private:
  HANDLE handle_;
};

}  // namespace

// Counted in UTF-16 units, not UTF-8 bytes: with MAX_PATH at 260, 259 units pass and 260 are too
// long.
bool SystemFiles::NameTooLong(const std::string& path) {
  // The file calls take MAX_PATH characters, the zero included, unless "\\?\" opens the path.
  return Utf16(path).size() + 1 > MAX_PATH;
}

std::string SystemFiles::FaultText(FileFault fault) {
  switch (fault) {
    case FileFault::NameTooLong:
      return SystemErrorText(ERROR_FILENAME_EXCED_RANGE);
    case FileFault::InvalidData:
      return SystemErrorText(ERROR_INVALID_DATA);
    case FileFault::NotFound:
      break;
  }
  return SystemErrorText(ERROR_FILE_NOT_FOUND);
}

bool SystemFiles::Exists(const std::string& path) {
  // FindFirstFileW takes wildcards; a name with them names no one file ("\\?\" aside).
  const size_t prefix = path.starts_with("\\\\?\\") ? 4 : 0;
  if (path.find_first_of("*?", prefix) != std::string::npos) return false;
  WIN32_FIND_DATAW data;
  HANDLE find = FindFirstFileW(Utf16(path).c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) return false;
  FindClose(find);
  // A folder of that name does not count as an existing file.
  return (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// The result is dropped, so a missing or locked file raises no error here.
void SystemFiles::Delete(const std::string& path) { DeleteFileW(Utf16(path).c_str()); }

std::vector<unsigned char> SystemFiles::ReadWhole(const std::string& path) {
  // Sharing for reading only: while this handle is open, others may read the file but not open it
  // for writing.
  Handle file(CreateFileW(Utf16(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.valid()) {
    // Taken before FullPath runs, whose own system calls could replace the last error.
    DWORD error = GetLastError();
    throw FileOpenFailed(FullPath(path), SystemErrorText(error));
  }
  LARGE_INTEGER size;
  if (!GetFileSizeEx(file.get(), &size) || size.QuadPart < 0) throw StreamReadFailed();
  std::vector<unsigned char> bytes = FileBuffer(static_cast<std::uint64_t>(size.QuadPart));
  std::size_t done = 0;
  while (done < bytes.size()) {
    // A 40 MiB file goes in requests of 16, 16 and 8 MiB; a shorter answer just means another
    // round.
    DWORD want = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, kChunk));
    DWORD got = 0;
    // Success with 0 bytes means the file ended before the size asked earlier; without this test
    // the loop would never finish.
    if (!ReadFile(file.get(), bytes.data() + done, want, &got, nullptr) || got == 0)
      throw StreamReadFailed();
    done += got;
  }
  return bytes;
}

namespace {

class HandleReader : public IFileReader {
 public:
  explicit HandleReader(HANDLE handle) : file_(handle) {}
  std::size_t Read(unsigned char* into, std::size_t size) override {
    DWORD got = 0;
    if (!ReadFile(file_.get(), into, static_cast<DWORD>(std::min<std::size_t>(size, kChunk)), &got,
                  nullptr))
      throw StreamReadFailed();
    // May be less than asked for; 0 for a non-empty request marks the end of the file, which is no
    // error here.
    return got;
  }

 private:
  Handle file_;
};

}  // namespace

std::unique_ptr<IFileReader> SystemFiles::OpenForReading(const std::string& path) {
  HANDLE file = CreateFileW(Utf16(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    DWORD error = GetLastError();
    throw FileOpenFailed(FullPath(path), SystemErrorText(error));
  }
  // The reader takes over the handle and closes it when destroyed.
  return std::make_unique<HandleReader>(file);
}

void SystemFiles::CreateAndWrite(const std::string& path, const unsigned char* data,
                                 std::size_t size) {
  // Share mode 0 keeps others from opening the file during the write. CREATE_ALWAYS empties an
  // existing file at once, before the first byte is written.
  Handle file(CreateFileW(Utf16(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                          FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.valid()) {
    DWORD error = GetLastError();
    throw FileCreateFailed(FullPath(path), SystemErrorText(error));
  }
  std::size_t done = 0;
  // With size 0 the loop is skipped and an empty file remains.
  while (done < size) {
    DWORD want = static_cast<DWORD>(std::min<std::size_t>(size - done, kChunk));
    DWORD put = 0;
    // A write that takes 0 bytes counts as failed, as done would stand still and the loop would
    // repeat forever.
    if (!WriteFile(file.get(), data + done, want, &put, nullptr) || put == 0)
      throw StreamWriteFailed();
    done += put;
  }
}

}  // namespace tapesto
