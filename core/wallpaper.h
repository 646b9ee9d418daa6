// Applies an image as the desktop wallpaper, or removes it.
#pragma once

#include <cstdint>
#include <string>

#include "base/errors.h"
#include "core/jpeg.h"
#include "core/position.h"
#include "core/settings.h"
#include "platform/desktop.h"
#include "platform/files.h"
#include "platform/picture_codec.h"

namespace tapesto {

// The extension of a path: from the last "." of its final component (after the
// last "\" or ":") to the end, dot included, ASCII letters upper-cased; empty
// when the final component has no dot.
std::string PathExtension(const std::string& path);

// Whether the path names a JPEG file by its extension: ".jpg", ".jpeg" or ".jpe", in any
// letter case.
bool IsJpegPath(const std::string& path);

// What ApplyWallpaper did.
enum class ApplyOutcome {
  Applied,   // the wallpaper was set (and the companion launched when it exists)
  NoImage,   // the path is empty: nothing to apply
  NotFound,  // the path names no existing file: nothing changed
  NotSet,    // the file was found, but the desktop key could not be opened: nothing was set
};

class WallpaperChanger {
 public:
  WallpaperChanger(IFiles& files, IDesktopKey& key, IDesktop& desktop, IShell& shell,
                   const JpegConverter& jpeg, IPictureCodec& codec, const SettingsStore& settings)
      : files_(files),
        key_(key),
        desktop_(desktop),
        shell_(shell),
        jpeg_(jpeg),
        codec_(codec),
        settings_(settings) {}

  // Makes the image the wallpaper at the position. Where the Windows at hand cannot place
  // it so itself (fill and fit before 7, span before 8), the picture the monitor shows is
  // made here and applied centred. A JPEG is upright by its Exif orientation; every kind but
  // JPEG and a bitmap the desktop shows as it stands goes through the system's codec.
  ApplyOutcome ApplyWallpaper(const std::string& imagePath, Position position);
  void ClearWallpaper();

  // Whether the Windows at hand places a picture at the position itself; a picture made
  // for the screen instead is made again when the display changes.
  bool PlacesItself(Position position);

  // The file error for an image that ApplyWallpaper did not find, naming it as it was
  // looked for.
  EFOpenError MissingImage(const std::string& imagePath) const;

  // ProgramDir + "tapesto.bmp".
  std::string WorkBitmap() const;

  // An image or companion path as it is used: a relative one lies in ProgramDir, as
  // tapesto.ini does, whatever folder the program was started from.
  std::string InProgramDir(const std::string& path) const;

 private:
  IFiles& files_;
  IDesktopKey& key_;
  IDesktop& desktop_;
  IShell& shell_;
  const JpegConverter& jpeg_;
  IPictureCodec& codec_;
  const SettingsStore& settings_;
};

}  // namespace tapesto
