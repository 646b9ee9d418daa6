// jpeg2bmp [--depth N] SOURCE TARGET: converts a JPEG file into a bitmap file as the
// wallpaper changer does, for a display of N bits per pixel (24 when not given).
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>

#include "base/errors.h"
#include "core/jpeg.h"
#include "platform/system.h"
#include "tools/utf8_arguments.h"

namespace {

int Usage() {
  std::fputs("usage: jpeg2bmp [--depth N] SOURCE TARGET\n", stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  argv = tapesto::Utf8Arguments(argc, argv);
  int depth = 24;
  int first = 1;
  if (argc > 1 && std::strcmp(argv[1], "--depth") == 0) {
    if (argc < 3) return Usage();
    const char* text = argv[2];
    const char* end = text + std::strlen(text);
    auto [stop, error] = std::from_chars(text, end, depth);
    if (error != std::errc() || stop != end || text == end) return Usage();
    first = 3;
  }
  if (argc - first != 2) return Usage();

  tapesto::SystemFiles files;
  try {
    tapesto::JpegConverter(files, depth).ConvertJpeg(argv[first], argv[first + 1]);
  } catch (const tapesto::Exception& e) {
    std::string text = tapesto::ErrorBoxText(e.Message()) + "\n";
    std::fwrite(text.data(), 1, text.size(), stderr);
    return 1;
  }
  return 0;
}
