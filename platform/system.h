// The running system's adapters. One declaration each; the build compiles the
// implementation of the platform it targets (platform/win32/ or platform/host/).
// No <windows.h> and no POSIX header here.
#pragma once

#include "base/code_page.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/profile.h"

namespace tapesto {

// The system's ANSI code page, in which the user's data comes and goes. Windows: GetACP
// with its lead bytes as IsDBCSLeadByte gives them. Linux: UTF-8, the encoding of its file
// names.
CodePage SystemCodePage();

// Windows: GetLocalTime. Linux: the system's time zone.
class SystemClock : public IClock {
 public:
  LocalTime Now() override;
};

// Windows: the ANSI file calls. Linux: POSIX files.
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

// Windows: GetModuleFileNameA, asked with a buffer that the whole name fits, cut after its
// last "\" or ":" by the lead bytes of the system's code page, and GetCommandLineA. Linux:
// the folder of /proc/self/exe ending with "/", and /proc/self/cmdline with its arguments
// joined by blanks.
class SystemProcess : public IProcess {
 public:
  std::string ExecutableDir() override;
  std::string CommandLine() override;
};

// Windows: GetPrivateProfileStringA (2048-byte buffer) and WritePrivateProfileStringA.
// Linux: the program's own INI logic; each write goes to a temporary file beside the
// settings file, is flushed to disk and renamed over it, so that a crash leaves the old
// file or the new one, never half of one.
class SystemProfileFile : public IProfileFile {
 public:
  std::string ReadString(const std::string& file, const std::string& section,
                         const std::string& key, const std::string& fallback) override;
  bool WriteString(const std::string& file, const std::string& section, const std::string& key,
                   const std::string& value) override;
};

}  // namespace tapesto
