// The running process on Windows.
#pragma once

#include "platform/process.h"

namespace tapesto {

class Win32Process : public IProcess {
 public:
  // GetModuleFileNameA (261 bytes) cut after its last "\" or ":", double-byte aware.
  std::string ExecutableDir() override;
  // GetCommandLineA.
  std::string CommandLine() override;
};

}  // namespace tapesto
