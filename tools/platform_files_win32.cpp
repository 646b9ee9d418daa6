/*
 * Gives the tools a new Win32Files, owned by the caller.
 */
#include "platform/win32/files_win32.h"
#include "tools/platform_files.h"

namespace tapesto {

std::unique_ptr<IFiles> MakePlatformFiles() { return std::make_unique<Win32Files>(); }

}  // namespace tapesto
