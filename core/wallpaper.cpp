#include "core/wallpaper.h"

#include "base/errors.h"

namespace tapesto {

namespace {

char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Windows file names ignore the case of ASCII letters and take "/" for "\"; the
// second byte of a double-byte character is compared as it is.
bool SameFileName(const std::string& a, const std::string& b, const CodePage& codePage) {
  if (a.size() != b.size()) return false;
  bool trail = false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (trail) {
      if (x != y) return false;
      trail = false;
      continue;
    }
    if (x == '/') x = '\\';
    if (y == '/') y = '\\';
    if (AsciiUpper(x) != AsciiUpper(y)) return false;
    trail = codePage.IsLeadByte(static_cast<unsigned char>(x));
  }
  return true;
}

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

}  // namespace

std::string PathExtension(const std::string& path, const CodePage& codePage) {
  std::size_t componentStart = 0;
  std::size_t dot = std::string::npos;
  for (std::size_t i = 0; i < path.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(path[i]);
    if (codePage.IsLeadByte(c)) {
      ++i;  // its second byte may be 0x5C, which is no separator here
    } else if (c == '\\' || c == ':') {
      componentStart = i + 1;
      dot = std::string::npos;
    } else if (c == '.') {
      dot = i;
    }
  }
  if (dot == std::string::npos || dot < componentStart) return {};
  std::string extension = path.substr(dot);
  bool trail = false;
  for (char& c : extension) {
    if (trail) {
      trail = false;
    } else {
      trail = codePage.IsLeadByte(static_cast<unsigned char>(c));
      c = AsciiUpper(c);
    }
  }
  return extension;
}

std::string WallpaperChanger::WorkBitmap() const { return settings_.ProgramDir() + "tapesto.bmp"; }

std::string WallpaperChanger::InProgramDir(const std::string& path) const {
  return PathInFolder(settings_.ProgramDir(), path, codePage_);
}

void WallpaperChanger::ApplyWallpaper(const std::string& imagePath, int32_t tile, bool stretch) {
  // The desktop gets a full path: a relative one would be looked up in whatever folder the
  // program was started from, and kept as it stands where the desktop cannot resolve it.
  const std::string image = InProgramDir(imagePath);
  if (image.empty() || !files_.Exists(image)) return;

  const std::string workBitmap = WorkBitmap();
  // The work bitmap given as the image itself is applied as it stands, not deleted
  // from under the wallpaper call.
  if (!SameFileName(image, workBitmap, codePage_)) files_.Delete(workBitmap);

  const std::string extension = PathExtension(image, codePage_);
  const bool isJpeg = extension == ".JPG" || extension == ".JPEG";
  if (isJpeg) jpeg_.ConvertJpeg(image, workBitmap);
  // The file to apply: a JPEG's converted work bitmap, else the image itself.
  const std::string& path = isJpeg ? workBitmap : image;

  if (PathExtension(path, codePage_) == ".BMP" && files_.Exists(path)) {
    if (!key_.Open()) return;
    OpenKey key(key_);
    key.Write("TileWallpaper", tile == 1 ? "1" : "0");
    key.Write("WallpaperStyle", stretch ? "2" : "0");
  }

  desktop_.SetWallpaper(path);

  const CompanionProgram& companion = settings_.settings().Companion;
  const std::string program = InProgramDir(companion.File);
  if (!program.empty() && files_.Exists(program)) {
    shell_.Open(desktop_.DesktopWindow(), program, companion.Option);
  }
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
