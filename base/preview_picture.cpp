/*
 * Computes the size at which a picture is shown, keeping its proportions.
 */
#include "base/preview_picture.h"

#include <algorithm>
#include <cstdint>

namespace tapesto {

PreviewSize FitInBox(PreviewSize picture, PreviewSize box) {
  if (picture.Width <= 0 || picture.Height <= 0) return {};
  if (box.Width <= 0 || box.Height <= 0) return picture;
  if (picture.Width <= box.Width && picture.Height <= box.Height) return picture;
  const std::int64_t w = picture.Width, h = picture.Height;
  // Cross products compare the proportions without fractions, in 64 bits against overflow: 4000 x
  // 3000 in 400 x 400 gives 1600000 > 1200000, so the result is 400 x 300.
  if (w * box.Height > h * box.Width)
    return {box.Width, static_cast<int>(std::max<std::int64_t>(1, (h * box.Width + w / 2) / w))};
  return {static_cast<int>(std::max<std::int64_t>(1, (w * box.Height + h / 2) / h)), box.Height};
}

}  // namespace tapesto
