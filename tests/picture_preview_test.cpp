/*
 * Checks how a picture preview picks its decoder from the file's extension: JPEGs are decoded
 * without the codec, other known kinds go to the codec, and the rest are turned down. The fake
 * files and the fake codec write to one shared log, which shows whether either was used.
 */
#include "app/picture_preview.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/fakes/fake_files.h"
#include "tests/fakes/fake_picture_codec.h"
#include "tests/support/sample_jpeg.h"

namespace tapesto {
namespace {

TEST(PicturePreview, JpegsByOurDecoderTheSystemsKindsByItsCodecOthersNot) {
  CallLog log;
  FakeFiles files{log};
  FakePictureCodec codec{log};
  files.Add("C:\\p\\photo.jpg", SampleJpeg());
  Picture png;
  png.Width = 2;
  png.Height = 1;
  png.Bgr = {1, 2, 3, 4, 5, 6};
  for (const char* path : {"C:\\p\\a.png", "C:\\p\\b.GIF", "C:\\p\\c.Tiff", "C:\\p\\d.tif",
                           "C:\\p\\e.bmp", "C:\\p\\f.dib"})
    codec.pictures[path] = png;
  codec.badFiles.insert("C:\\p\\broken.png");
  // Differs from a default Colour, so a call to the codec can be told from none.
  const Colour background{9, 8, 7};

  PreviewPicture picture;
  EXPECT_TRUE(DecodePicturePreview(files, codec, background, "C:\\p\\photo.jpg", {}, picture));
  EXPECT_EQ(picture.Width, kSampleJpegWidth);
  EXPECT_TRUE(codec.lastBackground == Colour{});  // the codec was not asked

  for (const auto& [path, unused] : codec.pictures) {
    // Both are reset for each path, so a result or log entry from the previous one can't satisfy
    // the checks.
    picture = {};
    log.clear();
    ASSERT_TRUE(DecodePicturePreview(files, codec, background, path, {10, 10}, picture)) << path;
    EXPECT_EQ(log.back(), "Decode " + Quoted(path));
    // Whole: the dialog scales it down as it draws.
    EXPECT_EQ(picture.Width, 2);
    EXPECT_EQ(picture.Height, 1);
    EXPECT_EQ(picture.Image.Width, 2);
    EXPECT_EQ(picture.Bgr, png.Bgr);
    EXPECT_TRUE(codec.lastBackground == background);
  }

  // Neither decoder's kind, or a file the codec cannot read: no preview, nothing thrown.
  for (const char* path :
       {"C:\\p\\notes.txt", "C:\\p\\png", "C:\\p.png\\file", "C:\\p\\broken.png"}) {
    log.clear();
    EXPECT_FALSE(DecodePicturePreview(files, codec, background, path, {}, picture)) << path;
    // The broken file has a known extension, so the codec is asked once. The others, with no dot
    // or a dot just in the folder name, must be turned down by name alone.
    EXPECT_EQ(log.size(), std::string(path) == "C:\\p\\broken.png" ? 1u : 0u) << path;
  }
}

}  // namespace
}  // namespace tapesto
