// The running process on Linux.
#pragma once

#include "platform/process.h"

namespace tapesto {

class HostProcess : public IProcess {
 public:
  // The folder of /proc/self/exe, ending with "/".
  std::string ExecutableDir() override;
  // /proc/self/cmdline, its arguments joined by blanks.
  std::string CommandLine() override;
};

}  // namespace tapesto
