// The running system's adapters. One declaration each; the build compiles the
// implementation of the platform it targets (platform/win32/ or platform/host/).
// No <windows.h> and no POSIX header here.
#pragma once

#include "platform/clock.h"
#include "platform/files.h"
#include "platform/picture_codec.h"
#include "platform/process.h"
#include "platform/profile.h"

namespace tapesto {

// Windows: GetSystemTimeAsFileTime, and the zone's rules for each date through
// SystemTimeToTzSpecificLocalTime and TzSpecificLocalTimeToSystemTime. Linux: the process's
// time zone (TZ).
class SystemClock : public IClock {
 public:
  int64_t UtcNow() override;
  LocalDateTime ToLocal(int64_t utc) override;
  int64_t ToUtc(const LocalDateTime& local) override;
};

// Windows: the W file calls, the paths turned from UTF-8 into UTF-16. Linux: POSIX files.
class SystemFiles : public IFiles {
 public:
  bool NameTooLong(const std::string& path) override;
  std::string FaultText(FileFault fault) override;
  bool Exists(const std::string& path) override;
  void Delete(const std::string& path) override;
  std::vector<unsigned char> ReadWhole(const std::string& path) override;
  std::unique_ptr<IFileReader> OpenForReading(const std::string& path) override;
  void CreateAndWrite(const std::string& path, const unsigned char* data,
                      std::size_t size) override;
};

// Windows: GetModuleFileNameW, asked with a buffer that the whole name fits (the folder: cut
// after its last "\" or ":"), and GetCommandLineW, both in UTF-8. Linux: /proc/self/exe
// (the folder ending with "/"), and /proc/self/cmdline with its arguments joined by blanks.
class SystemProcess : public IProcess {
 public:
  std::string ExecutableDir() override;
  std::string ModulePath() override;
  std::string CommandLine() override;
};

// The file is in the system's ANSI code page or in UTF-16 LE with a byte-order mark. It keeps
// its bytes and its encoding while every value written fits the code page exactly; a value
// that does not fit makes the whole file UTF-16 first, every line kept, so that no write
// loses a character.
// Windows: GetPrivateProfileStringW (2048 characters' buffer) and WritePrivateProfileStringW,
// the code page GetACP's. Linux: the program's own INI logic, the code page handed in (932,
// 1252 or 65001); each write goes to a temporary file beside the settings file, is flushed
// to disk and renamed over it, so that a crash leaves the old file or the new one, never
// half of one.
class SystemProfileFile : public IProfileFile {
 public:
  // The code page of a settings file without a byte-order mark; Windows takes the system's.
  explicit SystemProfileFile(unsigned codePage = kUtf8CodePage) : codePage_(codePage) {}
  static constexpr unsigned kUtf8CodePage = 65001;

  std::string ReadString(const std::string& file, const std::string& section,
                         const std::string& key, const std::string& fallback) override;
  bool WriteString(const std::string& file, const std::string& section, const std::string& key,
                   const std::string& value) override;
  bool DeleteKey(const std::string& file, const std::string& section,
                 const std::string& key) override;

 private:
  unsigned codePage_;
};

// Windows: GDI+ (gdiplus.dll, its flat API), loaded on the first Decode and kept loaded; it is
// started for each picture and shut down after, so that no thread of its own idles with the
// program. On XP, where gdiplus.dll is a side-by-side assembly, the program's manifest names it.
// Linux: no codec; Decode throws EFOpenError saying so (or naming the file's own fault).
class SystemPictureCodec : public IPictureCodec {
 public:
  SystemPictureCodec() = default;
  ~SystemPictureCodec() override;
  SystemPictureCodec(const SystemPictureCodec&) = delete;
  SystemPictureCodec& operator=(const SystemPictureCodec&) = delete;

  Picture Decode(const std::string& path, Colour background) override;

 private:
  void* library_ = nullptr;  // HMODULE of gdiplus.dll, once loaded
};

}  // namespace tapesto
