// The files adapter of the platform a tool is built for; CMake picks the source.
#pragma once

#include <memory>

#include "platform/files.h"

namespace tapesto {

std::unique_ptr<IFiles> MakePlatformFiles();

}  // namespace tapesto
