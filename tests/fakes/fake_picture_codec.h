// The system's picture codec, recording into a call log.
#pragma once

#include <map>
#include <set>
#include <string>

#include "base/errors.h"
#include "platform/picture_codec.h"
#include "tests/fakes/call_log.h"

namespace tapesto {

// Logs "Decode \"path\"". Returns the picture set for the path, the background recorded in
// lastBackground; a path in badFiles (or with no picture set) throws EFOpenError as the
// system's codec does for a file it cannot read.
class FakePictureCodec : public IPictureCodec {
 public:
  explicit FakePictureCodec(CallLog& log) : log_(log) {}

  Picture Decode(const std::string& path, Colour background) override {
    log_.push_back("Decode " + Quoted(path));
    lastBackground = background;
    const auto found = pictures.find(path);
    if (badFiles.count(path) != 0 || found == pictures.end())
      throw FileOpenFailed(path, badFileText);
    return found->second;
  }

  std::map<std::string, Picture> pictures;
  std::set<std::string> badFiles;
  std::string badFileText = "invalid data";
  Colour lastBackground;

 private:
  CallLog& log_;
};

}  // namespace tapesto
