#include <windows.h>

#include <cstring>

#include "base/code_page.h"
#include "platform/system.h"

namespace tapesto {

std::string SystemProcess::ExecutableDir() {
  char path[261];
  const DWORD n = GetModuleFileNameA(nullptr, path, sizeof path);
  // A path that does not fit comes back cut (and, on old systems, without its zero).
  const std::string module(path, strnlen(path, n < sizeof path ? n : sizeof path));
  return FolderOfModulePath(module, SystemCodePage());
}

std::string SystemProcess::CommandLine() { return GetCommandLineA(); }

}  // namespace tapesto
