// A process whose folder and command line the test sets.
#pragma once

#include <optional>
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
  std::string ModulePath() override { return modulePath.value_or(dir + "tapesto.exe"); }
  std::string CommandLine() override { return commandLine; }

  std::string dir = "C:\\tapesto\\";
  std::optional<std::string> modulePath;  // without one: dir + "tapesto.exe"
  std::string commandLine = "tapesto.exe";
  int dirReads = 0;
};

}  // namespace tapesto
