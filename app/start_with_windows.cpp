#include "app/start_with_windows.h"

#include "app/command_line.h"
#include "base/errors.h"
#include "base/text.h"

namespace tapesto {

std::string RunValueFor(const std::string& modulePath) { return '"' + modulePath + '"'; }

bool RunValueStarts(const std::string& value, const std::string& modulePath) {
  // The shell takes the value as a command line, blanks before it left out.
  const size_t start = value.find_first_not_of(" \t");
  if (start == std::string::npos || modulePath.empty()) return false;
  const std::string line = value.substr(start);
  if (line.starts_with('"')) return SameFileName(ProgramName(line), modulePath);
  // Unquoted, Windows tries the text up to each blank in turn, with ".exe" added when it
  // has none: "C:\Program Files\tapesto\tapesto.exe -EXIT" starts the program in Program
  // Files.
  for (size_t end = 0; end != std::string::npos;) {
    end = line.find_first_of(" \t", end + 1);
    const std::string program = line.substr(0, end);
    if (SameFileName(program, modulePath) || SameFileName(program + ".exe", modulePath))
      return true;
  }
  return false;
}

bool StartsWithWindows(IRunKey& key, IProcess& process) {
  const std::optional<std::string> value = key.Read(kRunValueName);
  return value && RunValueStarts(*value, process.ModulePath());
}

void SetStartsWithWindows(IRunKey& key, IProcess& process, bool start) {
  if (start) {
    const std::string modulePath = process.ModulePath();
    // Without its own path the program cannot name itself; nothing is written.
    if (modulePath.empty()) throw RegistryValueNotWritten(kRunKeyName, kRunValueName, "");
    const RegistryChange change = key.Write(kRunValueName, RunValueFor(modulePath));
    if (!change.Done) throw RegistryValueNotWritten(kRunKeyName, kRunValueName, change.Reason);
  } else {
    const RegistryChange change = key.Delete(kRunValueName);
    if (!change.Done) throw RegistryValueNotDeleted(kRunKeyName, kRunValueName, change.Reason);
  }
}

}  // namespace tapesto
