// The buttons' pictures: how a drawing is read, and which drawing a scale takes.
#include "ui/glyph.h"

#include <gtest/gtest.h>

#include "app/glyphs.h"

namespace tapesto {
namespace {

TEST(Glyph, ReadsTwoPixelsToAByteTheFirstInTheHighHalf) {
  const GlyphImage image{3, 2, std::string_view("\x12\x34\x5f", 3)};
  ASSERT_FALSE(image.Empty());
  const int expected[2][3] = {{1, 2, 3}, {4, 5, 15}};
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(image.At(x, y), expected[y][x]) << x << "," << y;
  EXPECT_EQ(image.TransparentIndex(), 4);
  EXPECT_TRUE((GlyphImage{3, 2, std::string_view("\x12\x34", 2)}.Empty()));  // a byte short
}

TEST(Glyph, TheDrawingsReadBackAsDrawnInGlyphsTxt) {
  // OK's tick at 16 pixels, row 7: ".2.....222....".
  const GlyphImage& tick = glyphs::Ok().ForHeight(16);
  ASSERT_EQ(tick.Height, 16);
  const int clear = tick.TransparentIndex();
  EXPECT_EQ(tick.At(0, 7), clear);
  EXPECT_EQ(tick.At(1, 7), 2);  // green
  EXPECT_EQ(tick.At(2, 7), clear);
  EXPECT_EQ(tick.At(7, 7), 2);
  EXPECT_NE(clear, 2);
}

TEST(Glyph, TakesTheTallestDrawingThatFitsElseTheSmallest) {
  // Listed out of order, as nothing promises an order.
  static constexpr GlyphImage drawings[] = {{21, 24, {}}, {14, 16, {}}, {28, 32, {}}};
  const Glyph glyph{drawings};
  // The last two are shorter than every drawing.
  const struct {
    int height, taken;
  } cases[] = {{16, 16}, {20, 16}, {23, 16}, {24, 24}, {28, 24},
               {31, 24}, {32, 32}, {64, 32}, {12, 16}, {0, 16}};
  for (const auto& c : cases) EXPECT_EQ(glyph.ForHeight(c.height).Height, c.taken) << c.height;
}

}  // namespace
}  // namespace tapesto
