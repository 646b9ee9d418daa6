// A process whose folder and command line the test sets.
#pragma once

#include <string>
#include <utility>

#include "platform/process.h"

namespace tapesto {

class FakeProcess : public IProcess {
 public:
  FakeProcess() = default;
  explicit FakeProcess(std::string dir, std::string commandLine = "tapesto.exe")
      : dir(std::move(dir)), commandLine(std::move(commandLine)) {}

  std::string ExecutableDir() override {
    ++dirReads;
    return dir;
  }
  std::string CommandLine() override { return commandLine; }

  std::string dir = "C:\\tapesto\\";
  std::string commandLine = "tapesto.exe";
  int dirReads = 0;
};

}  // namespace tapesto
