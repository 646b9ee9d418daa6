#include "core/exif.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace tapesto {
namespace {

// An APP1 body: "Exif\0\0", a TIFF header and IFD0 at ifdOffset with the given entries.
struct Entry {
  unsigned tag, type;
  std::uint32_t count, value;
};

std::vector<unsigned char> ExifBody(bool bigEndian, const std::vector<Entry>& entries,
                                    std::uint32_t ifdOffset = 8) {
  std::vector<unsigned char> b = {'E', 'x', 'i', 'f', 0, 0};
  auto put16 = [&](unsigned v) {
    if (bigEndian)
      b.insert(b.end(), {static_cast<unsigned char>(v >> 8), static_cast<unsigned char>(v)});
    else
      b.insert(b.end(), {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8)});
  };
  auto put32 = [&](std::uint32_t v) {
    if (bigEndian) {
      put16(v >> 16);
      put16(v & 0xFFFF);
    } else {
      put16(v & 0xFFFF);
      put16(v >> 16);
    }
  };
  b.push_back(bigEndian ? 'M' : 'I');
  b.push_back(bigEndian ? 'M' : 'I');
  put16(42);
  put32(ifdOffset);
  while (b.size() < 6 + std::size_t{ifdOffset} && b.size() < 6 + 64) b.push_back(0);
  put16(static_cast<unsigned>(entries.size()));
  for (const Entry& e : entries) {
    put16(e.tag);
    put16(e.type);
    put32(e.count);
    // A SHORT lies in the first two bytes of the value field.
    if (e.type == 3) {
      put16(e.value);
      put16(0);
    } else {
      put32(e.value);
    }
  }
  put32(0);  // no next IFD
  return b;
}

int Orientation(const std::vector<unsigned char>& body) {
  return ExifOrientation(body.data(), body.size());
}

const Entry kMake{0x010F, 2, 6, 0x1000};  // an ASCII tag stored elsewhere, before it

TEST(ExifOrientation, ReadsIfd0sShortInEitherByteOrder) {
  for (bool bigEndian : {false, true})
    for (unsigned value = 1; value <= 8; ++value) {
      SCOPED_TRACE(::testing::Message() << (bigEndian ? "MM " : "II ") << value);
      EXPECT_EQ(Orientation(ExifBody(bigEndian, {kMake, {0x0112, 3, 1, value}})), int(value));
      EXPECT_EQ(Orientation(ExifBody(bigEndian, {{0x0112, 3, 1, value}}, 26)), int(value));
    }
}

TEST(ExifOrientation, AnythingUnreadableOrOutOfRangeIsUpright) {
  EXPECT_EQ(ExifOrientation(nullptr, 0), 1);
  EXPECT_EQ(Orientation(ExifBody(false, {})), 1);
  EXPECT_EQ(Orientation(ExifBody(false, {kMake})), 1);
  for (unsigned value : {0u, 9u, 0xFFFFu})
    EXPECT_EQ(Orientation(ExifBody(true, {{0x0112, 3, 1, value}})), 1) << value;
  // Of another type, or more than one value.
  EXPECT_EQ(Orientation(ExifBody(false, {{0x0112, 4, 1, 6}})), 1);
  EXPECT_EQ(Orientation(ExifBody(false, {{0x0112, 3, 2, 6}})), 1);

  auto body = ExifBody(false, {{0x0112, 3, 1, 6}});
  ASSERT_EQ(Orientation(body), 6);
  // Not Exif, not TIFF.
  for (std::size_t at : {std::size_t{0}, std::size_t{5}, std::size_t{6}, std::size_t{8}}) {
    auto broken = body;
    broken[at] ^= 0x20;
    EXPECT_EQ(Orientation(broken), 1) << at;
  }
  // Cut short anywhere: every shorter block is read within its bytes, and is upright.
  for (std::size_t size = 0; size < body.size() - 4; ++size) {
    std::vector<unsigned char> cut(body.begin(), body.begin() + static_cast<std::ptrdiff_t>(size));
    EXPECT_EQ(Orientation(cut), 1) << size;
  }
  // IFD0 beyond the end, at the last byte, or far out where offsets would wrap.
  for (std::uint32_t offset :
       {std::uint32_t{400}, std::uint32_t(body.size() - 7), 0xFFFFFFFFu, 0xFFFFFFF8u}) {
    auto wrong = body;
    wrong[10] = static_cast<unsigned char>(offset);
    wrong[11] = static_cast<unsigned char>(offset >> 8);
    wrong[12] = static_cast<unsigned char>(offset >> 16);
    wrong[13] = static_cast<unsigned char>(offset >> 24);
    EXPECT_EQ(Orientation(wrong), 1) << offset;
  }
  // More entries than the block holds.
  auto many = body;
  many[14] = 0xFF;
  many[15] = 0xFF;
  EXPECT_EQ(Orientation(many), 1);
  // IFD0 pointing back at the TIFF header (a loop for a reader that follows offsets): its
  // "entries" are the header's bytes, none of them the orientation.
  auto loop = ExifBody(false, {{0x0112, 3, 1, 6}});
  loop[10] = 0;
  EXPECT_EQ(Orientation(loop), 1);
}

// A 3 x 2 picture:  a b c
//                   d e f
std::string Oriented(int orientation, int pixelBytes) {
  const std::string stored = "abcdef";
  std::vector<unsigned char> from;
  for (char c : stored)
    for (int i = 0; i < pixelBytes; ++i) from.push_back(static_cast<unsigned char>(c + 32 * i));
  const bool swap = SwapsSides(orientation);
  const int width = swap ? 2 : 3, height = swap ? 3 : 2;
  // Written bottom row first with a padded stride, as a bitmap's rows are.
  const std::ptrdiff_t stride = width * pixelBytes + 3;
  std::vector<unsigned char> to(std::size_t(stride) * height, '.');
  OrientPixels(from.data(), 3 * pixelBytes, 3, 2, pixelBytes, orientation,
               to.data() + (height - 1) * stride, -stride);
  std::string text;
  for (int y = height - 1; y >= 0; --y) {
    for (int x = 0; x < width; ++x) {
      const unsigned char* pixel = &to[std::size_t(y * stride + x * pixelBytes)];
      text += static_cast<char>(pixel[0]);
      for (int i = 1; i < pixelBytes; ++i) EXPECT_EQ(pixel[i], pixel[0] + 32 * i);
    }
    EXPECT_EQ(to[std::size_t(y * stride + width * pixelBytes)], '.');  // padding untouched
    if (y > 0) text += '/';
  }
  return text;
}

TEST(OrientPixels, EachOrientationGivesTheUprightPicture) {
  const char* upright[] = {"abc/def",  "cba/fed",  "fed/cba",  "def/abc",
                           "ad/be/cf", "da/eb/fc", "fc/eb/da", "cf/be/ad"};
  for (int pixelBytes : {1, 3})
    for (int orientation = 1; orientation <= 8; ++orientation)
      EXPECT_EQ(Oriented(orientation, pixelBytes), upright[orientation - 1])
          << orientation << ", " << pixelBytes << " bytes";
  EXPECT_EQ(Oriented(0, 3), "abc/def");
  EXPECT_EQ(Oriented(9, 1), "abc/def");
}

}  // namespace
}  // namespace tapesto
