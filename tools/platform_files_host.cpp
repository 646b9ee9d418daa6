/*
 * Gives the tools a new HostFiles, owned by the caller.
 */
#include "platform/host/files_host.h"
#include "tools/platform_files.h"

namespace tapesto {

std::unique_ptr<IFiles> MakePlatformFiles() { return std::make_unique<HostFiles>(); }

}  // namespace tapesto
