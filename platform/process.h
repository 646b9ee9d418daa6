// Facts of the running process.
#pragma once

#include <string>

namespace tapesto {

class IProcess {
 public:
  virtual ~IProcess() = default;
  // The running executable's folder, ending with its path separator.
  virtual std::string ExecutableDir() = 0;
  // The running executable's whole path, as the system names it; empty when it cannot.
  virtual std::string ModulePath() = 0;
  // The command line as the process received it, program name first.
  virtual std::string CommandLine() = 0;
};

}  // namespace tapesto
