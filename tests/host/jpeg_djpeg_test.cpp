// The conversion against libjpeg-turbo's djpeg with the same decoding parameters.
#include "core/jpeg.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "platform/system.h"
#include "tests/support/jpeg_fixture.h"
#include "tests/support/oriented_jpeg.h"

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

// djpeg's bitmap with the image size field cleared, as ours is compared.
std::vector<unsigned char> Djpeg(SystemFiles& files, const std::string& options,
                                 const std::string& source, const std::string& target) {
  const std::string command = "djpeg " + options + " -outfile '" + target + "' '" + source + "'";
  EXPECT_EQ(system(command.c_str()), 0) << command;
  return files.ReadWhole(target);
}

bool SameSaveTheImageSize(std::vector<unsigned char> a, std::vector<unsigned char> b) {
  if (a.size() != b.size() || a.size() < 54) return false;
  for (int i = 34; i < 38; ++i) a[i] = b[i] = 0;
  return a == b;
}

TEST(ConvertJpegAgainstDjpeg, ScaledForItsPlaceIsDjpegsScaleByteForByte) {
  if (system("command -v djpeg >/dev/null 2>&1") != 0) GTEST_SKIP() << "no djpeg";
  char pattern[] = "/tmp/tapesto-djpeg-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string dir = pattern;
  const std::string source = dir + "/in.jpg", ours = dir + "/ours.bmp",
                    theirs = dir + "/theirs.bmp";
  SystemFiles files;
  using ShownOn = JpegConverter::ShownOn;

  // A 203 x 97 picture (about 2.09:1) placed so that each scale is the smallest large enough.
  struct Case {
    const char* name;
    int components;
    bool progressive;
    int depth;
    ShownOn shown;
    int eighths;  // expected
  } cases[] = {
      // Fill on 30 x 10 is shown 30 x 14: 2/8 gives 51 x 25, 1/8 only 26 wide.
      {"fill colour", 3, false, 24, {Position::Fill, {30, 10}}, 2},
      // Fit on 100 x 100 is shown 100 x 48: 4/8 gives 102 x 49.
      {"fit progressive", 3, true, 24, {Position::Fit, {100, 100}}, 4},
      // Span on 150 x 40 is shown 150 x 72: 6/8 gives 153 x 73.
      {"span 8-bit", 3, false, 8, {Position::Span, {150, 40}}, 6},
      // Fit on 25 x 25 is shown 25 x 12: 1/8 gives 26 x 13.
      {"fit grey", 1, false, 24, {Position::Fit, {25, 25}}, 1},
      {"fill Adobe CMYK", 4, true, 24, {Position::Fill, {170, 60}}, 7},
      // Larger than the picture: decoded whole.
      {"fill enlarged", 3, true, 24, {Position::Fill, {1920, 1080}}, 8},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const int width = 203, height = 97;
    const auto jpeg =
        fixture::MakeJpeg(width, height, fixture::MakeDetailedPixels(width, height, c.components),
                          c.components, c.progressive);
    files.CreateAndWrite(source, jpeg.data(), jpeg.size());
    JpegConverter(files, c.depth).ConvertJpeg(source, ours, c.shown);
    std::string options = "-dct float -bmp";
    if (c.depth == 8 || c.components == 1) options += " -colors 236 -dither fs";
    if (c.eighths != 8) options += " -scale " + std::to_string(c.eighths) + "/8";
    EXPECT_TRUE(SameSaveTheImageSize(files.ReadWhole(ours), Djpeg(files, options, source, theirs)));
  }

  // With an Exif block: upright as stored (1) is djpeg's file; turned (6) it is djpeg's pixels
  // turned a quarter clockwise. Both filled on 12 x 4, shown 12 x 8 upright: 4/8.
  for (int orientation : {1, 6}) {
    SCOPED_TRACE(orientation);
    const auto& jpeg = fixture::OrientedJpeg(orientation);
    files.CreateAndWrite(source, jpeg.data(), jpeg.size());
    JpegConverter(files, 24).ConvertJpeg(source, ours, {Position::Fill, {12, 4}});
    const auto a = files.ReadWhole(ours);
    const auto b = Djpeg(files, "-dct float -bmp -scale 4/8", source, theirs);
    if (orientation == 1) {
      EXPECT_TRUE(SameSaveTheImageSize(a, b));
      continue;
    }
    // djpeg's is 8 x 12 as stored, ours 12 x 8; rows bottom first, padded to 4 bytes.
    ASSERT_EQ(fixture::Read32(b, 18), 8u);
    ASSERT_EQ(fixture::Read32(b, 22), 12u);
    ASSERT_EQ(fixture::Read32(a, 18), 12u);
    ASSERT_EQ(fixture::Read32(a, 22), 8u);
    auto pixel = [](const std::vector<unsigned char>& bmp, int width, int height, int x, int y) {
      const std::size_t row = (std::size_t(width) * 3 + 3) / 4 * 4;
      const std::size_t at = 54 + (std::size_t(height) - 1 - y) * row + std::size_t(x) * 3;
      return std::vector<unsigned char>(bmp.begin() + at, bmp.begin() + at + 3);
    };
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 12; ++x)
        ASSERT_EQ(pixel(a, 12, 8, x, y), pixel(b, 8, 12, y, 11 - x)) << x << "," << y;
  }
  ASSERT_EQ(system(("rm -rf '" + dir + "'").c_str()), 0);
}

}  // namespace
}  // namespace tapesto
