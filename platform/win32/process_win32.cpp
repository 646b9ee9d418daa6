#include <windows.h>

#include <cstring>

#include "base/code_page.h"
#include "platform/system.h"

namespace tapesto {

std::string SystemProcess::ExecutableDir() {
  // A name that does not fit comes back cut (and, on old systems, without its zero), and
  // the cut name's folder would be an ancestor. MAX_PATH characters may take more bytes
  // than MAX_PATH, and longer paths exist: the buffer grows until the whole name fits.
  constexpr DWORD kLongest = 32768 * 3;  // the longest path in the widest code page
  std::string path;
  for (DWORD size = MAX_PATH + 1;; size *= 2) {
    path.assign(size, '\0');
    const DWORD n = GetModuleFileNameA(nullptr, path.data(), size);
    if (n == 0) return "";
    if (n < size) {
      path.resize(strnlen(path.data(), n));
      return FolderOfModulePath(path, SystemCodePage());
    }
    if (size > kLongest) return "";  // never a cut name's folder
  }
}

std::string SystemProcess::CommandLine() { return GetCommandLineA(); }

}  // namespace tapesto
