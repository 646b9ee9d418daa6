// The conversion against libjpeg-turbo's djpeg with the same decoding parameters.
#include "core/jpeg.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "platform/system.h"
#include "tests/support/jpeg_fixture.h"

namespace tapesto {
namespace {

TEST(ConvertJpegAgainstDjpeg, FilesAreTheSameByteForByteSaveTheOptionalImageSize) {
  if (system("command -v djpeg >/dev/null 2>&1") != 0) GTEST_SKIP() << "no djpeg";
  char pattern[] = "/tmp/tapesto-djpeg-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string dir = pattern;
  SystemFiles files;

  struct Case {
    const char* name;
    int components;
    bool progressive;
    int depth;
    const char* options;
  } cases[] = {
      {"colour 24-bit", 3, false, 24, "-dct float -bmp"},
      {"colour progressive", 3, true, 32, "-dct float -bmp"},
      {"colour 8-bit", 3, false, 8, "-dct float -colors 236 -dither fs -bmp"},
      {"grey", 1, false, 24, "-dct float -colors 236 -dither fs -bmp"},
      {"Adobe CMYK", 4, false, 24, "-dct float -bmp"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const int width = 203, height = 97;
    const auto jpeg =
        fixture::MakeJpeg(width, height, fixture::MakeDetailedPixels(width, height, c.components),
                          c.components, c.progressive);
    const std::string source = dir + "/in.jpg", ours = dir + "/ours.bmp",
                      theirs = dir + "/theirs.bmp";
    files.CreateAndWrite(source, jpeg.data(), jpeg.size());
    JpegConverter(files, c.depth).ConvertJpeg(source, ours);
    const std::string command =
        std::string("djpeg ") + c.options + " -outfile '" + theirs + "' '" + source + "'";
    ASSERT_EQ(system(command.c_str()), 0) << command;

    auto a = files.ReadWhole(ours);
    auto b = files.ReadWhole(theirs);
    ASSERT_EQ(a.size(), b.size());
    // djpeg leaves the image size field at 0, which BI_RGB allows; we fill it in.
    EXPECT_EQ(fixture::Read32(a, 34), a.size() - fixture::Read32(a, 10));
    EXPECT_EQ(fixture::Read32(b, 34), 0u);
    for (int i = 34; i < 38; ++i) a[i] = b[i] = 0;
    EXPECT_TRUE(a == b);
  }
  ASSERT_EQ(system(("rm -rf '" + dir + "'").c_str()), 0);
}

}  // namespace
}  // namespace tapesto
