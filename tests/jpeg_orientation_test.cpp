// Photos turned upright by their Exif orientation, and decoded at the scale of their place.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/errors.h"
#include "base/picture.h"
#include "core/bitmap_file.h"
#include "core/jpeg.h"
#include "core/jpeg_picture.h"
#include "tests/fakes/fake_files.h"
#include "tests/support/jpeg_fixture.h"
#include "tests/support/oriented_jpeg.h"

namespace tapesto {
namespace {

using fixture::kOrientedHeight;
using fixture::kOrientedWidth;
using fixture::OrientedJpeg;
using fixture::Read16;
using fixture::Read32;
using ShownOn = JpegConverter::ShownOn;

// A bitmap file's pixels, 8 or 24 bits, as a picture.
Picture PictureOfBitmap(const std::vector<unsigned char>& bmp) {
  Picture picture;
  picture.Width = static_cast<int>(Read32(bmp, 18));
  picture.Height = static_cast<int>(Read32(bmp, 22));
  const int bits = Read16(bmp, 28);
  const std::size_t offset = Read32(bmp, 10);
  const std::size_t rowSize = (std::size_t(picture.Width) * bits + 31) / 32 * 4;
  EXPECT_EQ(bmp.size(), offset + rowSize * picture.Height);
  for (int y = 0; y < picture.Height; ++y)
    for (int x = 0; x < picture.Width; ++x) {
      const std::size_t row = offset + (std::size_t(picture.Height) - 1 - y) * rowSize;
      const unsigned char* pixel =
          bits == 8 ? &bmp[54 + 4 * std::size_t(bmp[row + x])] : &bmp[row + 3 * std::size_t(x)];
      picture.Bgr.insert(picture.Bgr.end(), pixel, pixel + 3);
    }
  return picture;
}

struct Converted {
  CallLog log;
  FakeFiles files{log};
};

std::vector<unsigned char> Convert(const std::vector<unsigned char>& jpeg, int depth,
                                   const ShownOn* shown = nullptr) {
  Converted c;
  c.files.files["in.jpg"] = jpeg;
  JpegConverter converter(c.files, depth);
  if (shown)
    converter.ConvertJpeg("in.jpg", "out.bmp", *shown);
  else
    converter.ConvertJpeg("in.jpg", "out.bmp");
  return c.files.files.at("out.bmp");
}

Picture Decode(const std::vector<unsigned char>& jpeg, const ShownOn& shown) {
  Converted c;
  c.files.files["in.jpg"] = jpeg;
  return JpegConverter(c.files, 8).DecodeJpeg("in.jpg", shown);
}

// The upright picture's marks: its size, a red top left corner and no red elsewhere.
void ExpectUpright(const Picture& p, int width, int height) {
  ASSERT_EQ(p.Width, width);
  ASSERT_EQ(p.Height, height);
  ASSERT_EQ(p.Bgr.size(), std::size_t(width) * height * 3);
  auto redAt = [&](int x, int y) {
    const unsigned char* at = &p.Bgr[(std::size_t(y) * width + x) * 3];
    return at[2] > 180 && at[1] < 90 && at[0] < 90;
  };
  const int inset = width / 12;  // inside the red square, clear of its edges
  EXPECT_TRUE(redAt(inset, inset));
  EXPECT_FALSE(redAt(width - 1 - inset, inset));
  EXPECT_FALSE(redAt(inset, height - 1 - inset));
  EXPECT_FALSE(redAt(width - 1 - inset, height - 1 - inset));
}

double MeanDifference(const Picture& a, const Picture& b) {
  EXPECT_EQ(a.Bgr.size(), b.Bgr.size());
  if (a.Bgr.size() != b.Bgr.size()) return 255;
  double sum = 0;
  for (std::size_t i = 0; i < a.Bgr.size(); ++i) sum += std::abs(a.Bgr[i] - b.Bgr[i]);
  return sum / a.Bgr.size();
}

TEST(JpegOrientation, EveryOrientationIsConvertedUpright) {
  const Picture upright = PictureOfBitmap(Convert(OrientedJpeg(1), 24));
  ExpectUpright(upright, kOrientedWidth, kOrientedHeight);
  const Picture upright8 = PictureOfBitmap(Convert(OrientedJpeg(1), 8));
  for (int n = 1; n <= 8; ++n) {
    SCOPED_TRACE(n);
    // The turns are lossless: the same coefficients, decoded in another order.
    const Picture deep = PictureOfBitmap(Convert(OrientedJpeg(n), 24));
    ExpectUpright(deep, kOrientedWidth, kOrientedHeight);
    EXPECT_LT(MeanDifference(deep, upright), 0.5);
    // Colour indexes are turned the same way; the dithering ran over the stored order.
    const Picture indexed = PictureOfBitmap(Convert(OrientedJpeg(n), 8));
    ExpectUpright(indexed, kOrientedWidth, kOrientedHeight);
    EXPECT_LT(MeanDifference(indexed, upright8), 6);
    // The picture in memory holds the bitmap's pixels.
    EXPECT_EQ(Decode(OrientedJpeg(n), {Position::Center, {1920, 1080}}).Bgr, deep.Bgr);
  }
}

TEST(JpegOrientation, ScaleIsChosenOnTheUprightSize) {
  for (int n = 1; n <= 8; ++n) {
    SCOPED_TRACE(n);
    // Filled on 12 x 4 it is shown 12 x 8: 4/8 upright. (Stored on its side, 16 x 24, it
    // would have needed 6/8 for the width.)
    const ShownOn fill{Position::Fill, {12, 4}};
    ExpectUpright(PictureOfBitmap(Convert(OrientedJpeg(n), 24, &fill)), 12, 8);
    ExpectUpright(Decode(OrientedJpeg(n), fill), 12, 8);
    // Fit on 6 x 6: shown 6 x 4, decoded at 2/8.
    const ShownOn fit{Position::Fit, {6, 6}};
    ExpectUpright(PictureOfBitmap(Convert(OrientedJpeg(n), 8, &fit)), 6, 4);
    // Center, tile and stretch decode the whole picture; so does fill on a larger screen.
    for (Position whole : {Position::Center, Position::Tile, Position::Stretch, Position::Fill}) {
      const ShownOn shown{whole, {30, 20}};
      EXPECT_EQ(Convert(OrientedJpeg(n), 24, &shown), Convert(OrientedJpeg(n), 24));
    }
    // The file dialog's preview: upright, scaled for the box on the upright size.
    PreviewPicture preview;
    ASSERT_TRUE(DecodeJpegPicture(*ReaderOverBytes(OrientedJpeg(n)), {}, preview));
    EXPECT_EQ(preview.Image.Width, kOrientedWidth);
    EXPECT_EQ(preview.Image.Height, kOrientedHeight);
    ExpectUpright({preview.Width, preview.Height, preview.Bgr}, kOrientedWidth, kOrientedHeight);
    ASSERT_TRUE(DecodeJpegPicture(*ReaderOverBytes(OrientedJpeg(n)), {6, 60}, preview));
    ExpectUpright({preview.Width, preview.Height, preview.Bgr}, 6, 4);
  }
}

TEST(DecodeJpeg, Always24BitsWhateverTheDisplayGreyIncluded) {
  // At depth 8 a bitmap of these would hold colour indexes; the picture never does.
  for (int components : {1, 3}) {
    SCOPED_TRACE(components);
    const int width = 203, height = 97;
    const auto jpeg = fixture::MakeJpeg(
        width, height, fixture::MakeDetailedPixels(width, height, components), components);
    const Picture picture = Decode(jpeg, {Position::Tile, {10, 10}});
    const fixture::ReferenceImage reference = fixture::DecodeReference(jpeg, false);
    ASSERT_EQ(picture.Width, width);
    ASSERT_EQ(picture.Height, height);
    ASSERT_EQ(reference.components, components);
    std::vector<unsigned char> expected;
    for (std::size_t i = 0; i < reference.rows.size(); i += components) {
      const unsigned char* pixel = &reference.rows[i];
      expected.insert(expected.end(), {pixel[components - 1], pixel[components / 2], pixel[0]});
    }
    EXPECT_EQ(picture.Bgr, expected);
  }
}

TEST(JpegOrientation, TheFirstExifBlockCountsWhateverOtherMarkersCome) {
  // An APP1 marker of the given body.
  auto app1 = [](const std::string& body) {
    const std::string marker = std::string("\xFF\xE1") + static_cast<char>((body.size() + 2) >> 8) +
                               static_cast<char>((body.size() + 2) & 0xFF) + body;
    return std::vector<unsigned char>(marker.begin(), marker.end());
  };
  // Upside down (3), big-endian: IFD0 at 8 with the one entry.
  const std::string upsideDown(
      "Exif\0\0MM\0\x2A\0\0\0\x08\0\x01\x01\x12\0\x03\0\0\0\x01\0\x03\0\0\0\0\0\0", 32);
  const auto stored = OrientedJpeg(6);
  std::size_t exifEnd = 2;  // past the first APP1, which is the Exif block
  while (!(stored[exifEnd] == 0xFF && stored[exifEnd + 1] == 0xE1))
    exifEnd += 2 + (stored[exifEnd + 2] << 8 | stored[exifEnd + 3]);
  exifEnd += 2 + (stored[exifEnd + 2] << 8 | stored[exifEnd + 3]);
  for (int many : {1, 300}) {
    // Other APP1 markers (XMP) before it, and a second Exif block after it.
    std::vector<unsigned char> jpeg(stored.begin(), stored.begin() + 2);
    for (int i = 0; i < many; ++i) {
      const auto xmp = app1("http://ns.adobe.com/xap/1.0/" + std::string(2000, 'x'));
      jpeg.insert(jpeg.end(), xmp.begin(), xmp.end());
    }
    jpeg.insert(jpeg.end(), stored.begin() + 2,
                stored.begin() + static_cast<std::ptrdiff_t>(exifEnd));
    const auto second = app1(upsideDown);
    jpeg.insert(jpeg.end(), second.begin(), second.end());
    jpeg.insert(jpeg.end(), stored.begin() + static_cast<std::ptrdiff_t>(exifEnd), stored.end());
    ExpectUpright(PictureOfBitmap(Convert(jpeg, 24)), kOrientedWidth, kOrientedHeight);
    PreviewPicture preview;
    ASSERT_TRUE(DecodeJpegPicture(*ReaderOverBytes(jpeg), {}, preview));
    ExpectUpright({preview.Width, preview.Height, preview.Bgr}, kOrientedWidth, kOrientedHeight);
  }
  // Alone, the second block would turn the picture upside down.
  std::vector<unsigned char> alone(stored.begin(), stored.begin() + 2);
  const auto only = app1(upsideDown);
  alone.insert(alone.end(), only.begin(), only.end());
  alone.insert(alone.end(), stored.begin() + static_cast<std::ptrdiff_t>(exifEnd), stored.end());
  const Picture turned = PictureOfBitmap(Convert(alone, 24));
  ASSERT_EQ(turned.Width, kOrientedHeight);  // stored on its side, then turned by 180
  // The stored picture's bottom left corner (the upright top left), turned by 180: top right.
  auto red = [&](int x) {
    return turned.Bgr[std::size_t(x) * 3 + 2] > 180 && turned.Bgr[std::size_t(x) * 3 + 1] < 90;
  };
  EXPECT_TRUE(red(turned.Width - 1));
  EXPECT_FALSE(red(0));
}

TEST(JpegOrientation, TheTurnedCopyCountsInTheMemoryA32BitProcessHas) {
  // Headers claiming pictures that fit the 32-bit program once but not twice: refused before
  // anything is allocated for them.
  auto sized = [](int orientation, int width, int height) {
    auto jpeg = OrientedJpeg(orientation);
    fixture::SetJpegFrameSize(jpeg, width, height);
    return jpeg;
  };
  auto failure = [](const std::vector<unsigned char>& jpeg, int depth, bool picture) {
    Converted c;
    c.files.files["in.jpg"] = jpeg;
    try {
      JpegConverter converter(c.files, depth);
      if (picture)
        converter.DecodeJpeg("in.jpg", {Position::Center, {1920, 1080}});
      else
        converter.ConvertJpeg("in.jpg", "out.bmp");
    } catch (const Exception& e) {
      EXPECT_EQ(c.files.files.count("out.bmp"), 0u);
      return e.Message();
    }
    return std::string("(no error)");
  };
  const std::string resources = OutOfResources("").Message(), memory = OutOfMemory().Message();
  // 30000 x 40000 at 8 bits: 1.2 GB of bitmap; turned, as much again beside it. Upright, the
  // two-pass quantizer's copy is what does not fit.
  EXPECT_EQ(failure(sized(6, 30000, 40000), 8, false), resources);
  EXPECT_EQ(failure(sized(1, 30000, 40000), 8, false), memory);
  // 22000 x 20000 in 24 bits: 1.3 GB, turned 2.6.
  EXPECT_EQ(failure(sized(8, 22000, 20000), 24, true), resources);
  PreviewPicture preview;
  EXPECT_FALSE(DecodeJpegPicture(*ReaderOverBytes(sized(5, 22000, 20000)), {}, preview));
}

TEST(JpegScaleEighths, SmallestScaleAtLeastAsLargeAsShown) {
  EXPECT_EQ(JpegScaleEighths({6000, 4000}, {1920, 1280}), 3);  // 2250 x 1500
  EXPECT_EQ(JpegScaleEighths({6000, 4000}, {1620, 1080}), 3);
  EXPECT_EQ(JpegScaleEighths({6000, 4000}, {2251, 10}), 4);
  EXPECT_EQ(JpegScaleEighths({203, 97}, {26, 13}), 1);  // rounded up: 25.4 -> 26, 12.1 -> 13
  EXPECT_EQ(JpegScaleEighths({203, 97}, {27, 13}), 2);
  EXPECT_EQ(JpegScaleEighths({100, 100}, {100, 100}), 8);
  EXPECT_EQ(JpegScaleEighths({100, 100}, {400, 400}), 8);
  EXPECT_EQ(JpegScaleEighths({1, 4000}, {1, 1080}), 3);
}

TEST(BitmapFileOf, A24BitFileBottomRowFirstWithTheConversionsHeader) {
  // The conversion's own bitmap of a picture, read back and written again: the same bytes.
  const auto bmp = Convert(OrientedJpeg(6), 24);
  EXPECT_EQ(BitmapFileOf(PictureOfBitmap(bmp)), bmp);
  const Picture odd{3, 2, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18}};
  const auto file = BitmapFileOf(odd);
  ASSERT_EQ(file.size(), 54u + 2 * 12);
  EXPECT_EQ(Read32(file, 2), file.size());
  EXPECT_EQ(Read32(file, 34), 24u);
  const std::vector<unsigned char> rows(file.begin() + 54, file.end());
  EXPECT_EQ(rows, (std::vector<unsigned char>{10, 11, 12, 13, 14, 15, 16, 17, 18, 0, 0, 0,
                                              1,  2,  3,  4,  5,  6,  7,  8,  9,  0, 0, 0}));
  EXPECT_EQ(PictureOfBitmap(file).Bgr, odd.Bgr);
}

}  // namespace
}  // namespace tapesto
