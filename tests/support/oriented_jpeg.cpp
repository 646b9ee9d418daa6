/*
 * Keeps the included pictures in a static table, so the returned reference outlives the call.
 */
#include "tests/support/oriented_jpeg.h"

namespace tapesto::fixture {

namespace {

struct Oriented {
  int Orientation;
  std::vector<unsigned char> Jpeg;
};

}  // namespace

const std::vector<unsigned char>& OrientedJpeg(int orientation) {
  static const Oriented files[] = {
#include "tests/data/exif_orientation.inc"
  };
  // Rows go by position: 1 gives files[0]; the Orientation field is not read.
  return files[orientation - 1].Jpeg;
}

}  // namespace tapesto::fixture
