// jpeg2bmp [--depth N] [--position P --screen WxH [--compose]] SOURCE TARGET: converts a JPEG
// file into a bitmap file as the wallpaper changer does, for a display of N bits per pixel (24
// when not given). With a position (fill, fit, stretch, tile, center, span) and the screen's
// size it converts as for a Windows that places the picture itself: decoded at the smallest
// scale the place needs. --compose makes the picture the monitor shows instead, as for a
// Windows that cannot place it: scaled into a 24-bit bitmap of the screen's size, black around.
#include <charconv>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "base/errors.h"
#include "core/bitmap_file.h"
#include "core/jpeg.h"
#include "core/placement.h"
#include "platform/system.h"
#include "tools/utf8_arguments.h"

namespace {

int Usage() {
  std::fputs(
      "usage: jpeg2bmp [--depth N] [--position fill|fit|stretch|tile|center|span "
      "--screen WIDTHxHEIGHT [--compose]] SOURCE TARGET\n",
      stderr);
  return 2;
}

bool ParseNumber(const char* text, const char* end, int& value) {
  auto [stop, error] = std::from_chars(text, end, value);
  return error == std::errc() && stop == end && text != end;
}

// WIDTHxHEIGHT, each at least 1.
bool ParseSize(const char* text, tapesto::PixelSize& size) {
  const char* end = text + std::strlen(text);
  const char* x = std::strchr(text, 'x');
  return x != nullptr && ParseNumber(text, x, size.Width) && ParseNumber(x + 1, end, size.Height) &&
         size.Width > 0 && size.Height > 0;
}

}  // namespace

int main(int argc, char** argv) {
  argv = tapesto::Utf8Arguments(argc, argv);
  int depth = 24;
  std::optional<tapesto::Position> position;
  std::optional<tapesto::PixelSize> screen;
  bool compose = false;
  int first = 1;
  for (; first < argc && std::strncmp(argv[first], "--", 2) == 0; ++first) {
    const std::string flag = argv[first];
    if (flag == "--compose") {
      compose = true;
      continue;
    }
    if (first + 1 >= argc) return Usage();
    const char* value = argv[++first];
    if (flag == "--depth") {
      if (!ParseNumber(value, value + std::strlen(value), depth)) return Usage();
    } else if (flag == "--position") {
      position = tapesto::ParsePosition(value);
      if (!position) return Usage();
    } else if (flag == "--screen") {
      tapesto::PixelSize size;
      if (!ParseSize(value, size)) return Usage();
      screen = size;
    } else {
      return Usage();
    }
  }
  if (argc - first != 2 || position.has_value() != screen.has_value() || (compose && !position))
    return Usage();
  const std::string source = argv[first], target = argv[first + 1];

  tapesto::SystemFiles files;
  try {
    tapesto::JpegConverter converter(files, depth);
    if (!position) {
      converter.ConvertJpeg(source, target);
    } else if (!compose) {
      converter.ConvertJpeg(source, target, {*position, *screen});
    } else {
      const tapesto::Picture shown = tapesto::ComposeScreen(
          converter.DecodeJpeg(source, {*position, *screen}), *position, *screen, {});
      const std::vector<unsigned char> bitmap = tapesto::BitmapFileOf(shown);
      files.CreateAndWrite(target, bitmap.data(), bitmap.size());
    }
  } catch (const tapesto::Exception& e) {
    std::string text = tapesto::ErrorBoxText(e.Message()) + "\n";
    std::fwrite(text.data(), 1, text.size(), stderr);
    return 1;
  }
  return 0;
}
