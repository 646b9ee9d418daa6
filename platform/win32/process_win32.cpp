#include <windows.h>

#include "base/text.h"
#include "platform/system.h"
#include "platform/win32/text_win32.h"

namespace tapesto {

std::string SystemProcess::ModulePath() {
  // A name that does not fit comes back cut (and, on XP, without its zero), and the cut
  // name's folder would be an ancestor. Paths longer than MAX_PATH exist: the buffer grows
  // until the whole name fits, with room to spare.
  constexpr DWORD kLongest = 32768;  // the longest path there is, in UTF-16 units
  std::wstring path;
  for (DWORD size = MAX_PATH + 1;; size *= 2) {
    path.assign(size, L'\0');
    const DWORD n = GetModuleFileNameW(nullptr, path.data(), size);
    if (n == 0) return "";
    if (n < size - 1) {
      path.resize(n);
      return Utf8(path);
    }
    if (size > kLongest) return "";  // never a cut name
  }
}

std::string SystemProcess::ExecutableDir() { return FolderOfModulePath(ModulePath()); }

std::string SystemProcess::CommandLine() { return Utf8(GetCommandLineW()); }

}  // namespace tapesto
