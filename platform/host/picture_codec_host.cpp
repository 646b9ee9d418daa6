#include <errno.h>
#include <string.h>
#include <sys/stat.h>

#include "base/errors.h"
#include "platform/system.h"

namespace tapesto {

SystemPictureCodec::~SystemPictureCodec() = default;

Picture SystemPictureCodec::Decode(const std::string& path, Colour) {
  // A missing or unreadable file is said as such; any other has no codec here to read it.
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) throw FileOpenFailed(path, TrimSystemText(strerror(errno)));
  if (S_ISDIR(info.st_mode)) throw FileOpenFailed(path, TrimSystemText(strerror(EISDIR)));
  throw FileOpenFailed(path, "This system has no codec for this kind of picture");
}

}  // namespace tapesto
