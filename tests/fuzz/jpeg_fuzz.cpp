// Bytes of a JPEG file through the conversion at display depths 24 and 8, and scaled for a
// place (a bitmap file and a picture in memory): either a bitmap file whose fields agree with
// its size (or a picture whose pixels agree with its size), or one of the program's errors
// and no file. Anything else (a crash, a sanitizer report, another exception) is a finding.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "base/errors.h"
#include "core/jpeg.h"

namespace {

using tapesto::IFiles;

class MemoryFiles : public IFiles {
 public:
  bool NameTooLong(const std::string&) override { return false; }
  std::string FaultText(tapesto::FileFault) override { return {}; }
  bool Exists(const std::string& path) override { return files.count(path) != 0; }
  void Delete(const std::string& path) override { files.erase(path); }
  std::vector<unsigned char> ReadWhole(const std::string& path) override { return files.at(path); }
  void CreateAndWrite(const std::string& path, const unsigned char* data,
                      std::size_t size) override {
    files[path].assign(data, data + size);
  }
  std::map<std::string, std::vector<unsigned char>> files;
};

std::uint32_t Field(const std::vector<unsigned char>& b, std::size_t at, int size) {
  std::uint32_t value = 0;
  for (int i = size - 1; i >= 0; --i) value = value << 8 | b[at + i];
  return value;
}

void Require(bool condition) {
  if (!condition) std::abort();
}

void CheckBitmap(const std::vector<unsigned char>& bmp) {
  Require(bmp.size() >= 54 && bmp[0] == 'B' && bmp[1] == 'M');
  const std::uint32_t width = Field(bmp, 18, 4), height = Field(bmp, 22, 4);
  const std::uint32_t bits = Field(bmp, 28, 2), offset = Field(bmp, 10, 4);
  Require(bits == 24 || bits == 8);
  Require(offset == (bits == 8 ? 1078u : 54u));
  Require(width > 0 && height > 0);
  const std::uint64_t rowSize = (std::uint64_t{width} * bits + 31) / 32 * 4;
  Require(Field(bmp, 34, 4) == rowSize * height);
  Require(Field(bmp, 2, 4) == bmp.size() && bmp.size() == offset + rowSize * height);
  for (std::uint32_t y = 0; y < height; ++y)  // padding is zero
    for (std::uint64_t x = std::uint64_t{width} * bits / 8; x < rowSize; ++x)
      Require(bmp[offset + y * rowSize + x] == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  for (int depth : {24, 8}) {
    MemoryFiles files;
    files.files["in.jpg"].assign(data, data + size);
    try {
      tapesto::JpegConverter(files, depth).ConvertJpeg("in.jpg", "out.bmp");
    } catch (const tapesto::Exception&) {
      Require(files.files.count("out.bmp") == 0);
      continue;
    }
    CheckBitmap(files.files.at("out.bmp"));
  }
  // Scaled for a place, and turned upright by the Exif orientation, into a bitmap and into a
  // picture in memory.
  MemoryFiles files;
  files.files["in.jpg"].assign(data, data + size);
  const tapesto::JpegConverter converter(files, 24);
  try {
    converter.ConvertJpeg("in.jpg", "out.bmp", {tapesto::Position::Fill, {40, 30}});
    CheckBitmap(files.files.at("out.bmp"));
  } catch (const tapesto::Exception&) {
    Require(files.files.count("out.bmp") == 0);
  }
  try {
    const tapesto::Picture picture =
        converter.DecodeJpeg("in.jpg", {tapesto::Position::Fit, {40, 30}});
    Require(picture.Width > 0 && picture.Height > 0);
    Require(picture.Bgr.size() == std::size_t(picture.Width) * picture.Height * 3);
  } catch (const tapesto::Exception&) {
  }
  return 0;
}
