// jpegpreview [--box WIDTHxHEIGHT] SOURCE: decodes a JPEG file as the file dialog's preview
// does, at the scale for a box of that size (full size without a box), and prints the
// sizes. For benchmarks.
#include <cstdio>
#include <cstring>
#include <string>

#include "base/errors.h"
#include "core/jpeg_picture.h"
#include "platform/system.h"
#include "tools/utf8_arguments.h"

namespace {

int Usage() {
  std::fputs("usage: jpegpreview [--box WIDTHxHEIGHT] SOURCE\n", stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  argv = tapesto::Utf8Arguments(argc, argv);
  tapesto::PreviewSize box;
  int first = 1;
  if (argc > 1 && std::strcmp(argv[1], "--box") == 0) {
    char end = 0;
    if (argc < 3 || std::sscanf(argv[2], "%dx%d%c", &box.Width, &box.Height, &end) != 2)
      return Usage();
    first = 3;
  }
  if (argc - first != 1) return Usage();

  tapesto::SystemFiles files;
  tapesto::PreviewPicture picture;
  try {
    if (!tapesto::DecodeJpegPicture(*files.OpenForReading(argv[first]), box, picture)) {
      std::fputs("jpegpreview: not decoded\n", stderr);
      return 1;
    }
  } catch (const tapesto::Exception& e) {
    std::string text = tapesto::ErrorBoxText(e.Message()) + "\n";
    std::fwrite(text.data(), 1, text.size(), stderr);
    return 1;
  }
  std::printf("%d x %d of %d x %d\n", picture.Width, picture.Height, picture.Image.Width,
              picture.Image.Height);
  return 0;
}
