#include <gtest/gtest.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <string>

#include "base/errors.h"
#include "platform/system.h"

namespace tapesto {
namespace {

std::string FileErrorOf(const std::string& path) {
  try {
    SystemPictureCodec().Decode(path, {});
  } catch (const EFOpenError& error) {
    return error.Message();
  }
  return "nothing thrown";
}

// Linux has no codec of the system's: every picture is the file error, a missing one saying so.
TEST(HostPictureCodec, EveryPictureIsAFileErrorWithItsReason) {
  char pattern[] = "/tmp/tapesto-codec-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string dir = pattern;
  const std::string png = dir + "/picture.png";
  std::ofstream(png) << "\x89PNG";
  EXPECT_EQ(FileErrorOf(png),
            FileOpenFailed(png, "This system has no codec for this kind of picture").Message());
  EXPECT_EQ(FileErrorOf(dir + "/missing.png"),
            FileOpenFailed(dir + "/missing.png", TrimSystemText(strerror(ENOENT))).Message());
  unlink(png.c_str());
  rmdir(dir.c_str());
}

}  // namespace
}  // namespace tapesto
