#include "core/wallpaper.h"

#include <cstdint>
#include <vector>

#include "base/errors.h"
#include "base/text.h"
#include "core/bitmap_file.h"
#include "core/placement.h"

namespace tapesto {

namespace {

char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Closes the desktop key however the writes end.
class OpenKey {
 public:
  explicit OpenKey(IDesktopKey& key) : key_(key) {}
  ~OpenKey() { key_.Close(); }
  OpenKey(const OpenKey&) = delete;
  OpenKey& operator=(const OpenKey&) = delete;

  void Write(const std::string& name, const std::string& value) {
    if (!key_.SetString(name, value)) throw RegistryValueFailed(name);
  }

 private:
  IDesktopKey& key_;
};

uint32_t Little(const std::vector<unsigned char>& bytes, std::size_t at, int size) {
  uint32_t value = 0;
  for (int i = size - 1; i >= 0; --i) value = value << 8 | bytes[at + i];
  return value;
}

// The start of a file (kBitmapStart bytes) is that of a Windows bitmap the system can show:
// "BM", an information header of a size Windows knows, a width and height, one plane and
// a depth that bitmaps have.
constexpr std::size_t kBitmapStart = 30;
bool StartsAsBitmap(const std::vector<unsigned char>& start) {
  if (start.size() < 26 || start[0] != 'B' || start[1] != 'M') return false;
  const uint32_t header = Little(start, 14, 4);
  uint32_t width, height, planes, depth;
  if (header == 12) {  // OS/2's core header: 16-bit sizes
    width = Little(start, 18, 2);
    height = Little(start, 20, 2);
    planes = Little(start, 22, 2);
    depth = Little(start, 24, 2);
  } else if (header == 40 || header == 52 || header == 56 || header == 64 || header == 108 ||
             header == 124) {
    if (start.size() < kBitmapStart) return false;
    width = Little(start, 18, 4);
    height = Little(start, 22, 4);  // negative for rows top first
    planes = Little(start, 26, 2);
    depth = Little(start, 28, 2);
    if (static_cast<int32_t>(width) <= 0) return false;
  } else {
    return false;
  }
  const bool knownDepth =
      depth == 1 || depth == 4 || depth == 8 || depth == 16 || depth == 24 || depth == 32;
  return width != 0 && height != 0 && planes == 1 && knownDepth;
}

}  // namespace

std::string PathExtension(const std::string& path) {
  const std::size_t componentStart = path.find_last_of("\\:") + 1;  // 0 when there is none
  const std::size_t dot = path.rfind('.');
  if (dot == std::string::npos || dot < componentStart) return {};
  std::string extension = path.substr(dot);
  for (char& c : extension) c = AsciiUpper(c);
  return extension;
}

bool IsJpegPath(const std::string& path) {
  const std::string extension = PathExtension(path);
  return extension == ".JPG" || extension == ".JPEG" || extension == ".JPE";
}

std::string WallpaperChanger::WorkBitmap() const { return settings_.ProgramDir() + "tapesto.bmp"; }

std::string WallpaperChanger::InProgramDir(const std::string& path) const {
  return PathInFolder(settings_.ProgramDir(), path);
}

EFOpenError WallpaperChanger::MissingImage(const std::string& imagePath) const {
  return FileOpenFailed(InProgramDir(imagePath), files_.FaultText(FileFault::NotFound));
}

namespace {

bool PlacesItself(Position position, const DisplayFacts& facts) {
  const int version = facts.WindowsMajor * 100 + facts.WindowsMinor;
  switch (position) {
    case Position::Fill:
    case Position::Fit:
      return version >= 601;  // Windows 7
    case Position::Span:
      return version >= 602;  // Windows 8
    default:
      return true;
  }
}

// "WallpaperStyle" of a position the desktop places itself ("TileWallpaper" says tile).
const char* StyleValue(Position position) {
  switch (position) {
    case Position::Stretch:
      return "2";
    case Position::Fit:
      return "6";
    case Position::Fill:
      return "10";
    case Position::Span:
      return "22";
    default:
      return "0";
  }
}

}  // namespace

bool WallpaperChanger::PlacesItself(Position position) {
  return tapesto::PlacesItself(position, desktop_.Display());
}

ApplyOutcome WallpaperChanger::ApplyWallpaper(const std::string& imagePath, Position position) {
  // The desktop gets a full path: a relative one would be looked up in whatever folder the
  // program was started from, and kept as it stands where the desktop cannot resolve it.
  const std::string image = InProgramDir(imagePath);
  if (image.empty()) return ApplyOutcome::NoImage;
  // A name that the file calls cannot take would be found by none of them: say so, rather
  // than apply nothing without a word.
  if (files_.NameTooLong(image)) {
    throw FileOpenFailed(image, files_.FaultText(FileFault::NameTooLong));
  }
  if (!files_.Exists(image)) return ApplyOutcome::NotFound;

  // The extension says what the file is; a bitmap's content must be one, or the system
  // would empty the desktop (or, on XP, leave it as it is) without a word. Checked before
  // anything is deleted or written.
  const bool isBitmap = PathExtension(image) == ".BMP";
  const bool isJpeg = IsJpegPath(image);
  if (isBitmap && !StartsAsBitmap(ReadStart(files_, image, kBitmapStart))) {
    throw FileOpenFailed(image, files_.FaultText(FileFault::InvalidData));
  }

  const DisplayFacts facts = desktop_.Display();
  const bool placesItself = tapesto::PlacesItself(position, facts);
  // Span covers every monitor; the others are laid out on each monitor alike.
  const PixelSize screen = position == Position::Span ? facts.Desktop : facts.Monitor;
  const std::string workBitmap = WorkBitmap();
  // The work bitmap given as the image itself is applied as it stands, not deleted
  // from under the wallpaper call.
  const bool isWorkBitmap = SameFileName(image, workBitmap);
  auto writeWorkBitmap = [&](const Picture& picture) {
    const std::vector<unsigned char> bitmap = BitmapFileOf(picture);
    files_.CreateAndWrite(workBitmap, bitmap.data(), bitmap.size());
  };

  // The file to apply: the work bitmap made here, else the image itself.
  std::string path = workBitmap;
  if (isJpeg) {
    if (placesItself &&
        (position == Position::Fill || position == Position::Fit || position == Position::Span)) {
      // Decoded no larger than the desktop needs: a camera's photo stays a screen or two.
      files_.Delete(workBitmap);
      jpeg_.ConvertJpeg(image, workBitmap, JpegConverter::ShownOn{position, screen});
    } else if (placesItself) {
      files_.Delete(workBitmap);
      jpeg_.ConvertJpeg(image, workBitmap);
    } else {
      const Picture picture = jpeg_.DecodeJpeg(image, JpegConverter::ShownOn{position, screen});
      files_.Delete(workBitmap);
      writeWorkBitmap(ComposeScreen(picture, position, screen, facts.Background));
    }
  } else if ((isBitmap && placesItself) || isWorkBitmap) {
    if (!isWorkBitmap) files_.Delete(workBitmap);
    path = image;
  } else {
    // Decoded before anything is deleted: a file the codec cannot read leaves the wallpaper
    // as it was.
    Picture picture = codec_.Decode(image, facts.Background);
    if (!placesItself) picture = ComposeScreen(picture, position, screen, facts.Background);
    files_.Delete(workBitmap);
    writeWorkBitmap(picture);
  }

  // A picture made for the screen is shown as it is, in the middle.
  const Position shownAs = placesItself ? position : Position::Center;
  if (files_.Exists(path)) {
    if (!key_.Open()) return ApplyOutcome::NotSet;
    OpenKey key(key_);
    key.Write("TileWallpaper", shownAs == Position::Tile ? "1" : "0");
    key.Write("WallpaperStyle", StyleValue(shownAs));
  }

  desktop_.SetWallpaper(path);

  const CompanionProgram& companion = settings_.settings().Companion;
  const std::string program = InProgramDir(companion.File);
  if (!program.empty() && files_.Exists(program)) {
    shell_.Open(desktop_.DesktopWindow(), program, companion.Option);
  }
  return ApplyOutcome::Applied;
}

void WallpaperChanger::ClearWallpaper() {
  files_.Delete(WorkBitmap());
  if (!key_.Open()) return;
  {
    OpenKey key(key_);
    key.Write("Wallpaper", "");
    key.Write("TileWallpaper", "0");
    key.Write("WallpaperStyle", "0");
  }
  desktop_.SetWallpaper("");
}

}  // namespace tapesto
