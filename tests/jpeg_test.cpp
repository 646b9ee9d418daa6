/*
 * Runs JPEG files made in memory through the converter to BMP and through the preview decoder, and
 * checks the bytes, sizes and errors that come out. Convert and FailureOf each set up a fresh
 * MemoryFiles with one source, run JpegConverter on it and check the write count, so conversion
 * tests share no state. Expected values come from BMP layout arithmetic, from a reference decode
 * by the fixture, or from the message of an error built on the spot. The refusal tests damage file
 * headers to find out which check answers first. The last tests feed the decoder through readers
 * that stop or fail part way, and through files with too many scans.
 */
#include "core/jpeg.h"

#include <gtest/gtest.h>
#include <jerror.h>
#include <jpeglib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>

#include "base/errors.h"
#include "core/jpeg_memory.h"
#include "core/jpeg_picture.h"
extern "C" {
#include "core/jpeg_decode.h"
}
#include "tests/support/jpeg_fixture.h"

namespace tapesto {
namespace {

using fixture::JpegColourSpace;
using fixture::MakeDetailedPixels;
using fixture::MakeJpeg;
using fixture::Read16;
using fixture::Read32;

// Files held in memory; counts the files written.
class MemoryFiles : public IFiles {
 public:
  bool NameTooLong(const std::string&) override { return false; }
  std::string FaultText(FileFault) override { return {}; }
  bool Exists(const std::string& path) override { return files.count(path) != 0; }
  void Delete(const std::string& path) override { files.erase(path); }
  std::vector<unsigned char> ReadWhole(const std::string& path) override {
    auto found = files.find(path);
    // A missing source raises an error rather than giving empty bytes, which would look like an
    // empty file to the decoder.
    if (found == files.end()) throw FileOpenFailed(path, "missing");
    return found->second;
  }
  void CreateAndWrite(const std::string& path, const unsigned char* data,
                      std::size_t size) override {
    // Counted per call, so a second write to the same path shows up even though the map would
    // still hold one entry.
    ++writes;
    files[path].assign(data, data + size);
  }

  std::map<std::string, std::vector<unsigned char>> files;
  int writes = 0;
};

std::vector<unsigned char> Convert(const std::vector<unsigned char>& jpeg, int depth) {
  MemoryFiles files;
  files.files["in.jpg"] = jpeg;
  JpegConverter(files, depth).ConvertJpeg("in.jpg", "out.bmp");
  // EXPECT, because ASSERT can't be used in a function that returns a value. If nothing was
  // written, at() below throws and the test still fails.
  EXPECT_EQ(files.writes, 1);
  return files.files.at("out.bmp");
}

// The message of the error the conversion raises; nothing may have been written.
template <typename Error>
std::string FailureOf(const std::vector<unsigned char>& jpeg, int depth = 32) {
  MemoryFiles files;
  files.files["in.jpg"] = jpeg;
  // Stays in place when nothing is thrown, so the caller's comparison with a real message fails.
  // An exception of a type other than Error is not caught here and fails the test by itself.
  std::string message = "(no error)";
  try {
    JpegConverter(files, depth).ConvertJpeg("in.jpg", "out.bmp");
  } catch (const Error& e) {
    message = e.Message();
  }
  EXPECT_EQ(files.writes, 0);
  EXPECT_FALSE(files.Exists("out.bmp"));
  return message;
}

std::vector<unsigned char> Repeat(std::vector<unsigned char> pixel, int count) {
  std::vector<unsigned char> pixels;
  for (int i = 0; i < count; ++i) pixels.insert(pixels.end(), pixel.begin(), pixel.end());
  return pixels;
}

// Rows are padded to a multiple of 4 bytes: 3 pixels x 3 bytes = 9, stored as 12. Two rows make
// the 24 bytes expected at offset 34, and with the 54 header bytes the file is 78 long.
TEST(ConvertJpeg, ColourImageOnADeepDisplayIsA24BitFileWithTheBottomRowFirst) {
  // Top row white, bottom row black: brightness survives chroma subsampling.
  std::vector<unsigned char> pixels = Repeat({255, 255, 255}, 3);
  std::vector<unsigned char> black = Repeat({0, 0, 0}, 3);
  pixels.insert(pixels.end(), black.begin(), black.end());
  const auto bmp = Convert(MakeJpeg(3, 2, pixels, 3, false, 100), 32);

  ASSERT_EQ(bmp.size(), 78u);
  struct Field {
    std::size_t offset;
    int size;
    std::uint32_t value;
  } fields[] = {{0, 2, 0x4D42}, {2, 4, 78}, {6, 2, 0},  {8, 2, 0},   {10, 4, 54}, {14, 4, 40},
                {18, 4, 3},     {22, 4, 2}, {26, 2, 1}, {28, 2, 24}, {30, 4, 0},  {34, 4, 24},
                {38, 4, 0},     {42, 4, 0}, {46, 4, 0}, {50, 4, 0}};
  for (const auto& f : fields)
    EXPECT_EQ(f.size == 2 ? Read16(bmp, f.offset) : Read32(bmp, f.offset), f.value)
        << "offset " << f.offset;
  // The bottom row starts at 54 and the top row at 54 + 12 = 66. The margin of 8 allows for JPEG
  // loss; bytes 63 to 65 and 75 to 77 are padding and must be exactly 0.
  for (int i = 0; i < 9; ++i) {
    EXPECT_LE(bmp[54 + i], 8) << "bottom row first, byte " << i;
    EXPECT_GE(bmp[66 + i], 247) << "top row last, byte " << i;
  }
  for (std::size_t pad : {63, 64, 65, 75, 76, 77}) EXPECT_EQ(bmp[pad], 0) << pad;
}

TEST(ConvertJpeg, DisplayDepthDecidesTheFormOfColourImages) {
  // Offset 28 holds the bits per pixel. The cases at 8 and 9 pin the border between the two forms.
  const auto jpeg = MakeJpeg(4, 4, MakeDetailedPixels(4, 4, 3), 3);
  // 0: no depth known, which counts as more than 8 bits per pixel.
  struct Case {
    int depth;
    int bits;
  } cases[] = {{1, 8}, {4, 8}, {8, 8}, {9, 24}, {16, 24}, {24, 24}, {32, 24}, {0, 24}};
  for (const auto& c : cases) EXPECT_EQ(Read16(Convert(jpeg, c.depth), 28), c.bits) << c.depth;
}

// The palette takes 256 x 4 = 1024 bytes, so pixels start at 54 + 1024 = 1078. Each row of 5
// pixels is padded to 8 bytes, two rows are 16, and the file is 1094 bytes long.
TEST(ConvertJpeg, GreyImageIsAn8BitFileWith236EvenlySpacedGreyLevelsAtAnyDepth) {
  const auto jpeg = MakeJpeg(5, 2, MakeDetailedPixels(5, 2, 1), 1);
  for (int depth : {8, 32}) {
    const auto bmp = Convert(jpeg, depth);
    ASSERT_EQ(bmp.size(), 1094u);
    EXPECT_EQ(Read32(bmp, 2), 1094u);
    EXPECT_EQ(Read32(bmp, 10), 1078u);
    EXPECT_EQ(Read16(bmp, 28), 8);
    EXPECT_EQ(Read32(bmp, 34), 16u);
    EXPECT_EQ(Read32(bmp, 46), 256u);
    // Written out by hand as a check on the formula below. 236 levels can't cover 256 values, so
    // some are skipped: entry 5 is 1392 / 235 = 5 and entry 6 is 1647 / 235 = 7, with no 6.
    const int first[] = {0, 1, 2, 3, 4, 5, 7};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(bmp[54 + 4 * i], first[i]) << i;
    for (int i = 0; i < 256; ++i) {
      // Adding 117, half of 235, rounds the division to the nearest level. Entry 235 reaches 255;
      // entries 236 to 255 are black, although the header still counts 256 colours.
      const int level = i < 236 ? (255 * i + 117) / 235 : 0;
      const unsigned char expected[4] = {static_cast<unsigned char>(level),
                                         static_cast<unsigned char>(level),
                                         static_cast<unsigned char>(level), 0};
      ASSERT_EQ(0, std::memcmp(&bmp[54 + 4 * i], expected, 4)) << "entry " << i;
    }
    EXPECT_EQ(bmp[54 + 4 * 235], 255);
    for (int y = 0; y < 2; ++y)
      for (int pad = 5; pad < 8; ++pad) EXPECT_EQ(bmp[1078 + 8 * y + pad], 0);
  }
}

TEST(ConvertJpeg, RowsHoldAPlainDecodeBottomUpInBlueGreenRedOrColourIndexes) {
  struct Case {
    const char* name;
    int components;
    bool progressive;
    int depth;
  } cases[] = {{"colour 24-bit", 3, false, 24},
               {"colour progressive", 3, true, 24},
               {"colour 8-bit", 3, false, 8},
               {"grey", 1, false, 24}};
  const int width = 37, height = 23;  // rows need padding; several MCU rows
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto jpeg = MakeJpeg(width, height, MakeDetailedPixels(width, height, c.components),
                               c.components, c.progressive);
    // Grey files have a palette at any depth, colour files just up to 8 bits. The reference decode
    // must be asked for the same form, or its rows would hold colours where the bitmap holds
    // indexes.
    const bool quantized = c.components == 1 || c.depth <= 8;
    const auto ref = fixture::DecodeReference(jpeg, quantized);
    const auto bmp = Convert(jpeg, c.depth);

    const std::size_t bytesPerPixel = quantized ? 1 : 3;
    // Rounds up to a multiple of 4: 37 pixels give 111 bytes, stored as 112, in 24 bits, and 37
    // bytes, stored as 40, in 8 bits.
    const std::size_t rowSize = (width * bytesPerPixel + 3) / 4 * 4;
    const std::size_t offset = quantized ? 1078 : 54;
    ASSERT_EQ(bmp.size(), offset + rowSize * height);
    for (int y = 0; y < height; ++y) {
      // The bitmap runs bottom up and the reference top down without padding, so reference row 0
      // is compared with bitmap row 22, the last in the file.
      const unsigned char* row = &bmp[offset + (height - 1 - y) * rowSize];
      const unsigned char* expected =
          &ref.rows[static_cast<std::size_t>(y) * width * ref.components];
      for (int x = 0; x < width; ++x) {
        if (quantized) {
          ASSERT_EQ(row[x], expected[x]) << x << "," << y;
        } else {
          const unsigned char* p = expected + 3 * x;
          ASSERT_EQ(row[3 * x + 0], p[2]) << x << "," << y;
          ASSERT_EQ(row[3 * x + 1], p[1]) << x << "," << y;
          ASSERT_EQ(row[3 * x + 2], p[0]) << x << "," << y;
        }
      }
      for (std::size_t pad = width * bytesPerPixel; pad < rowSize; ++pad) ASSERT_EQ(row[pad], 0);
    }
    if (quantized) {
      // The reference colours are red, green, blue and the palette is blue, green, red. The
      // indexes compared above mean the same colours just when these entries agree in order as
      // well.
      ASSERT_LE(ref.colours.size(), 236u);
      for (std::size_t i = 0; i < ref.colours.size(); ++i) {
        EXPECT_EQ(bmp[54 + 4 * i + 0], ref.colours[i][2]) << i;
        EXPECT_EQ(bmp[54 + 4 * i + 1], ref.colours[i][1]) << i;
        EXPECT_EQ(bmp[54 + 4 * i + 2], ref.colours[i][0]) << i;
      }
    }
  }
}

TEST(ConvertJpeg, ProgressiveFileConvertsLikeItsBaselineTwin) {
  const auto pixels = MakeDetailedPixels(40, 24, 3);
  const auto baseline = MakeJpeg(40, 24, pixels, 3, false);
  const auto progressive = MakeJpeg(40, 24, pixels, 3, true);
  // Makes sure the fixture really wrote two different encodings; with identical files the
  // comparison below would prove nothing.
  ASSERT_NE(baseline, progressive);
  for (int depth : {8, 24})
    EXPECT_EQ(Convert(progressive, depth), Convert(baseline, depth)) << depth;
}

TEST(ConvertJpeg, FourComponentFilesBecome24BitColourAtAnyDepth) {
  const int c = 40, m = 120, y = 200, k = 180;  // as stored in the file
  struct Case {
    const char* name;
    JpegColourSpace space;
    bool inverted;  // Adobe's files store 255 - ink
  } cases[] = {{"Adobe CMYK", JpegColourSpace::Default, true},
               {"plain CMYK", JpegColourSpace::CmykPlain, false},
               {"YCCK", JpegColourSpace::Ycck, true}};
  // Gives the light an ink lets through, not the amount of ink. For Adobe's 40 and 180, red is 40
  // x 180 / 255 = 28; for plain CMYK it is 215 x 75 / 255 = 63.
  auto ink = [](int stored, bool inverted) { return inverted ? stored : 255 - stored; };
  for (const auto& cs : cases) {
    SCOPED_TRACE(cs.name);
    const auto jpeg = MakeJpeg(16, 16, Repeat({c, m, y, k}, 256), 4, false, 100, cs.space);
    const int kk = ink(k, cs.inverted);
    const int red = ink(c, cs.inverted) * kk / 255, green = ink(m, cs.inverted) * kk / 255,
              blue = ink(y, cs.inverted) * kk / 255;
    for (int depth : {8, 32}) {
      const auto bmp = Convert(jpeg, depth);
      ASSERT_EQ(Read16(bmp, 28), 24);
      ASSERT_EQ(bmp.size(), 54u + 48 * 16);
      // Steps straight through the pixels, which works because a row of 16 x 3 = 48 bytes needs no
      // padding. All 256 pixels are the same colour, so row order doesn't matter either.
      for (std::size_t i = 54; i < bmp.size(); i += 3) {
        ASSERT_NEAR(bmp[i + 0], blue, 3) << i;
        ASSERT_NEAR(bmp[i + 1], green, 3) << i;
        ASSERT_NEAR(bmp[i + 2], red, 3) << i;
      }
    }
  }
}

TEST(ConvertJpeg, DecoderErrorsRaiseTheJpegErrorWithLibjpegsCodeAndWriteNothing) {
  const auto bitmap = Convert(MakeJpeg(3, 2, Repeat({9, 9, 9}, 6), 3), 32);
  const std::vector<unsigned char> startOnly = {0xFF, 0xD8};
  const auto twoComponents =
      MakeJpeg(8, 8, MakeDetailedPixels(8, 8, 2), 2, false, 90, JpegColourSpace::Unknown);
  struct Case {
    const char* name;
    std::vector<unsigned char> source;
    int code;
  } cases[] = {{"a bitmap named .jpg", bitmap, 53},
               {"an empty file", {}, 42},
               {"no image after the start marker", startOnly, JERR_NO_IMAGE},
               {"two components", twoComponents, JERR_CONVERSION_NOTIMPL}};
  // libjpeg's codes are positions in an enumeration. These two are pinned because the table and
  // the message below use the plain numbers.
  ASSERT_EQ(JERR_NO_SOI, 53);
  ASSERT_EQ(JERR_INPUT_EMPTY, 42);
  for (const auto& c : cases)
    EXPECT_EQ(FailureOf<EJPEG>(c.source), JpegError(c.code).Message()) << c.name;
  EXPECT_EQ(FailureOf<EJPEG>(bitmap), "JPEG エラー #53");
}

// Half of the data is gone, yet the header is intact, so the bitmap keeps its full 48 rows and its
// length agrees with the size field at offset 2.
TEST(ConvertJpeg, FileCutShortIsDecodedOnWithoutAWord) {
  auto jpeg = MakeJpeg(64, 48, MakeDetailedPixels(64, 48, 3), 3);
  jpeg.resize(jpeg.size() / 2);
  for (int depth : {8, 24}) {
    const auto bmp = Convert(jpeg, depth);
    EXPECT_EQ(bmp.size(), Read32(bmp, 2));
    EXPECT_EQ(Read32(bmp, 22), 48u);
  }
}

TEST(DecodingMemory, WhatA32BitProcessCannotHoldIsRefusedWithItsError) {
  // 64-bit on purpose: 12 GiB would wrap in 32 bits and look like a small request.
  constexpr std::uint64_t kLimit = kAddressSpace32, kGiB = std::uint64_t{1} << 30;
  const std::string resources = OutOfResources("").Message(), memory = OutOfMemory().Message(),
                    stream = MemoryStreamOutOfMemory().Message();
  // The needs are in the order source, picture, decoder, and the error names the first one that
  // brings the running total to the limit. The total must stay below it: 100 + 1 GiB + (1 GiB -
  // 101) is one byte under 2 GiB and passes, while one byte more is refused.
  const struct {
    DecodingMemory need;
    std::string error;  // empty: decoded
  } cases[] = {
      {{100, kGiB, kGiB - 101}, ""},                 // one byte short of the limit
      {{100, kGiB, kGiB - 100}, memory},             // libjpeg's buffers do not fit
      {{0, kLimit - 1, 0}, ""},                      // the largest bitmap
      {{1, kLimit - 1, 0}, resources},               // the bitmap does not fit beside the file
      {{0, 65500ull * 65500 + 1078, 0}, resources},  // 65500 x 65500 at 8 bits
      {{kLimit, 0, 0}, stream},                      // the file itself
      {{0, 0, 12 * kGiB}, memory},
  };
  for (const auto& c : cases) {
    std::string error;
    try {
      RefuseBeyond32BitMemory(c.need);
    } catch (const Exception& e) {
      error = e.Message();
    }
    EXPECT_EQ(error, c.error) << c.need.Source << " " << c.need.Picture << " " << c.need.Decoder;
  }
}

TEST(ConvertJpeg, PictureA32BitProcessCannotDecodeIsRefusedBeforeDecodingInEveryBuild) {
  // libjpeg allocates (and for a progressive or quantized file fills) its whole-image
  // buffers when decoding starts: the refusal must come first. A first scan that libjpeg
  // rejects once decoding starts (a DC scan not ending at coefficient 0) shows which came
  // first.
  auto breakFirstScan = [](std::vector<unsigned char> jpeg) {
    const std::size_t sos = fixture::ScanOffsets(jpeg).at(0);
    // In a scan header, the component count is at byte 4 from the marker, followed by two bytes
    // per component, then the first and last coefficient. With 3 components the last coefficient
    // is at sos + 12.
    jpeg.at(sos + 5 + 2 * std::size_t{jpeg.at(sos + 4)} + 1) = 5;
    return jpeg;
  };
  const auto progressive = MakeJpeg(32, 24, MakeDetailedPixels(32, 24, 3), 3, true);
  // The control: at its true size the broken file does reach libjpeg's progression error. An
  // EOutOfMemory for the same break at a huge size therefore means the refusal came earlier.
  ASSERT_EQ(FailureOf<EJPEG>(breakFirstScan(progressive)),
            JpegError(JERR_BAD_PROGRESSION).Message());
  const auto baseline = MakeJpeg(32, 24, MakeDetailedPixels(32, 24, 3), 3);
  auto sized = [&](const std::vector<unsigned char>& jpeg, int width, int height) {
    auto copy = jpeg;
    fixture::SetJpegFrameSize(copy, width, height);
    return breakFirstScan(copy);
  };
  // Leaves the scan whole, since libjpeg merely warns about a wrong coefficient range in a
  // baseline scan and the break would show nothing.
  auto sizedBaseline = [&](int width, int height) {
    auto copy = baseline;
    fixture::SetJpegFrameSize(copy, width, height);
    return copy;
  };
  const std::string resources = OutOfResources("").Message(), memory = OutOfMemory().Message();
  // Against 2 GiB: 27000 x 27000 x 3 is 2.19 billion bytes, too much for the bitmap alone. 30000 x
  // 20000 needs 0.6 billion for an 8-bit bitmap, and the quantizer's 1.8 billion then pass the
  // limit.
  const struct {
    const char* name;
    std::vector<unsigned char> jpeg;
    int depth;
    std::string error;
  } cases[] = {
      // A few hundred bytes claiming 65500 x 65500: 4 GiB of bitmap at 8 bits, 12 at 24.
      {"65500 x 65500 progressive, 8 bits", sized(progressive, 65500, 65500), 8, resources},
      {"65500 x 65500 progressive, 24 bits", sized(progressive, 65500, 65500), 24, resources},
      {"65500 x 65500 baseline, 8 bits", sizedBaseline(65500, 65500), 8, resources},
      {"27000 x 27000 progressive, 24 bits", sized(progressive, 27000, 27000), 24, resources},
      // The bitmap fits; the two-pass quantizer's copy of the image (3 bytes a pixel) not.
      {"30000 x 20000 baseline, 8 bits", sizedBaseline(30000, 20000), 8, memory},
      // The bitmap fits; the progressive file's coefficients (2 bytes a sample) not.
      {"20000 x 20000 progressive, 24 bits", sized(progressive, 20000, 20000), 24, memory},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FailureOf<EOutOfMemory>(c.jpeg, c.depth), c.error) << c.name;
    // The preview, in 24 bits at full size, is refused too (a quantized copy it never has).
    PreviewPicture picture;
    // A bitmap too large at 8 bits is larger still in the preview's 24, so those cases count
    // whatever their depth.
    if (c.depth == 24 || c.error == resources) {
      EXPECT_FALSE(DecodeJpegPicture(*ReaderOverBytes(c.jpeg), {}, picture)) << c.name;
    }
  }
  // The same file is previewed at 1/8: its bitmap is small, its coefficients are not.
  PreviewPicture picture;
  EXPECT_FALSE(
      DecodeJpegPicture(*ReaderOverBytes(sized(progressive, 20000, 20000)), {160, 200}, picture));
  EXPECT_EQ(picture.Width, 0);
}

TEST(JpegPicture, FileIsReadPieceByPieceAndAFailedReadShowsNothing) {
  // Hands out a few bytes per call, then fails or ends.
  class Trickle : public IFileReader {
   public:
    Trickle(std::vector<unsigned char> bytes, std::size_t failAt)
        : bytes_(std::move(bytes)), failAt_(failAt) {}
    std::size_t Read(unsigned char* into, std::size_t size) override {
      // Tested before the end of the data, so a reader whose failAt is reached throws instead of
      // returning 0, which would pass for a normal end of file.
      if (done_ >= failAt_) throw StreamReadFailed();
      const std::size_t count = std::min({size, std::size_t{100}, bytes_.size() - done_});
      std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(done_), count, into);
      done_ += count;
      return count;
    }

   private:
    std::vector<unsigned char> bytes_;
    std::size_t done_ = 0, failAt_;
  };
  const auto jpeg = MakeJpeg(64, 48, MakeDetailedPixels(64, 48, 3), 3, true);
  PreviewPicture whole, trickled, cut;
  ASSERT_TRUE(DecodeJpegPicture(*ReaderOverBytes(jpeg), {}, whole));
  // With failAt at the full length, one more read after the last byte would throw. The decoder
  // must therefore finish without asking for more.
  Trickle all(jpeg, jpeg.size());
  ASSERT_TRUE(DecodeJpegPicture(all, {}, trickled));
  EXPECT_EQ(trickled.Bgr, whole.Bgr);
  // A file that ends early is decoded on, as the conversion does; a failed read is no
  // picture, nor is an empty file.
  EXPECT_TRUE(DecodeJpegPicture(*ReaderOverBytes({jpeg.begin(), jpeg.begin() + static_cast<std::ptrdiff_t>(jpeg.size() / 2)}), {}, cut));
  EXPECT_EQ(cut.Width, 64);
  // Fails on the first read, after a few pieces, and with at most 100 bytes left. The last shows
  // that even a nearly complete picture is dropped when a read fails, unlike a file that just
  // ends.
  for (std::size_t failAt : {std::size_t{0}, std::size_t{300}, jpeg.size() - 100}) {
    Trickle failing(jpeg, failAt);
    EXPECT_FALSE(DecodeJpegPicture(failing, {}, cut)) << failAt;
    // The shortened file above left pixels in this picture, so a failed decode must also clear
    // what was there before.
    EXPECT_TRUE(cut.Bgr.empty());
  }
  EXPECT_FALSE(DecodeJpegPicture(*ReaderOverBytes({}), {}, cut));
}

TEST(ConvertJpeg, FileWithMoreScansThanTheLimitIsRefused) {
  // Each scan is a pass over the whole image; this is how a few kilobytes keep the
  // program busy for minutes.
  const auto progressive = MakeJpeg(16, 16, MakeDetailedPixels(16, 16, 3), 3, true);
  const int scans = static_cast<int>(fixture::ScanOffsets(progressive).size());
  ASSERT_EQ(scans, 10);  // libjpeg's own progression for colour
  auto atLimit = progressive, overLimit = progressive;
  // Brings the total to exactly the limit, which is still accepted; the other copy gets one scan
  // more. The limit must be at least the 10 scans the file starts with, or the count would be
  // negative.
  fixture::RepeatLastScan(atLimit, TAPESTO_JPEG_SCAN_LIMIT - scans);
  fixture::RepeatLastScan(overLimit, TAPESTO_JPEG_SCAN_LIMIT - scans + 1);
  ASSERT_EQ(fixture::ScanOffsets(overLimit).size(), TAPESTO_JPEG_SCAN_LIMIT + 1u);

  for (int depth : {8, 24}) {
    EXPECT_EQ(Convert(atLimit, depth).size(), Convert(progressive, depth).size()) << depth;
    EXPECT_EQ(FailureOf<EJPEG>(overLimit, depth), JpegTooManyScans().Message()) << depth;
  }
  EXPECT_EQ(JpegTooManyScans().Message(), "JPEG ファイルのスキャン数が多すぎます");
}

}  // namespace
}  // namespace tapesto
