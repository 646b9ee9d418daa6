/*
 * Decodes a picture file through GDI+'s flat API and flattens it onto a background colour, giving
 * packed rows of blue, green, red bytes. The library is loaded at the first decode and kept until
 * the codec goes. Each decode looks up the entry points, then runs one session that starts GDI+,
 * opens the bitmap, copies its pixels and shuts GDI+ down again. When loading or GDI+ fails, the
 * caller gets FileOpenFailed with a system error text.
 */
#include <windows.h>

#include <cstddef>
#include <cstdint>

#include "base/errors.h"
#include "platform/system.h"
#include "platform/win32/error_text_win32.h"
#include "platform/win32/text_win32.h"

namespace tapesto {

namespace {

// The few types of GDI+'s flat API that are used, as gdiplus.dll takes them: its headers are
// C++ classes that would have the import library linked.
enum GpStatus : int {
  kOk = 0,
  kGenericError = 1,
  kInvalidParameter = 2,
  kOutOfMemory = 3,
  kWin32Error = 7,
  kFileNotFound = 10,
  kAccessDenied = 12,
  kUnknownImageFormat = 13,
};
struct GpBitmap;
struct GdiplusStartupInput {
  UINT32 GdiplusVersion = 1;
  void* DebugEventCallback = nullptr;
  BOOL SuppressBackgroundThread = FALSE;
  BOOL SuppressExternalCodecs = FALSE;
};
struct GpRect {
  INT X, Y, Width, Height;
};
// LockBits fills this in, so field order and types must stay as the DLL lays them out. Stride is
// the signed byte distance from one row to the next.
struct BitmapData {
  UINT Width;
  UINT Height;
  INT Stride;
  INT PixelFormat;
  void* Scan0;
  UINT_PTR Reserved;
};
constexpr UINT kImageLockModeRead = 1;
// 32 bits, not premultiplied: bytes blue, green, red, alpha.
constexpr INT kPixelFormat32bppARGB = 0x0026200A;

using StartupFn = GpStatus(WINAPI*)(ULONG_PTR*, const GdiplusStartupInput*, void*);
using ShutdownFn = void(WINAPI*)(ULONG_PTR);
using CreateBitmapFromFileFn = GpStatus(WINAPI*)(const WCHAR*, GpBitmap**);
using GetImageSizeFn = GpStatus(WINAPI*)(GpBitmap*, UINT*);
using LockBitsFn = GpStatus(WINAPI*)(GpBitmap*, const GpRect*, UINT, INT, BitmapData*);
using UnlockBitsFn = GpStatus(WINAPI*)(GpBitmap*, BitmapData*);
using DisposeImageFn = GpStatus(WINAPI*)(GpBitmap*);

template <typename Fn>
Fn Entry(HMODULE library, const char* name) {
  return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(library, name)));
}

// The pointers hold nothing usable until Find has returned true, and stay good only while the
// library is loaded.
struct Gdiplus {
  StartupFn Startup;
  ShutdownFn Shutdown;
  CreateBitmapFromFileFn CreateBitmapFromFile;
  GetImageSizeFn GetImageWidth;
  GetImageSizeFn GetImageHeight;
  LockBitsFn LockBits;
  UnlockBitsFn UnlockBits;
  DisposeImageFn DisposeImage;

  // False when the library lacks one of them.
  bool Find(HMODULE library) {
    Startup = Entry<StartupFn>(library, "GdiplusStartup");
    Shutdown = Entry<ShutdownFn>(library, "GdiplusShutdown");
    CreateBitmapFromFile = Entry<CreateBitmapFromFileFn>(library, "GdipCreateBitmapFromFile");
    GetImageWidth = Entry<GetImageSizeFn>(library, "GdipGetImageWidth");
    GetImageHeight = Entry<GetImageSizeFn>(library, "GdipGetImageHeight");
    LockBits = Entry<LockBitsFn>(library, "GdipBitmapLockBits");
    UnlockBits = Entry<UnlockBitsFn>(library, "GdipBitmapUnlockBits");
    DisposeImage = Entry<DisposeImageFn>(library, "GdipDisposeImage");
    return Startup && Shutdown && CreateBitmapFromFile && GetImageWidth && GetImageHeight &&
           LockBits && UnlockBits && DisposeImage;
  }
};

// The system's reason why a picture could not be read: GDI+ says little of its own.
// lastError: GetLastError's value right after GDI+ failed.
DWORD ReasonOf(GpStatus status, DWORD lastError, const std::wstring& path) {
  switch (status) {
    case kFileNotFound:
      return ERROR_FILE_NOT_FOUND;
    case kAccessDenied:
      return ERROR_ACCESS_DENIED;
    case kWin32Error:
      // Without a recorded error the status says nothing, so the file is probed below like the
      // other cases.
      if (lastError != ERROR_SUCCESS) return lastError;
      break;
    default:
      break;
  }
  // GDI+ says "out of memory" or "invalid parameter" for a file it cannot open as much as
  // for one it cannot decode: the file system tells which.
  HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    if (error != ERROR_SUCCESS) return error;
  } else {
    CloseHandle(file);
  }
  // The file opens, so its contents are to blame. A text file named as a picture ends here, while
  // one locked by another program returned its sharing error above.
  return ERROR_INVALID_DATA;
}

// Blends one channel, with 127 added so that the division rounds to nearest. Alpha 255 gives the
// colour and alpha 0 the background, both exactly; alpha 128 with colour 200 over 100 gives (25600
// + 12700 + 127) / 255 = 150.
unsigned char Over(unsigned colour, unsigned alpha, unsigned background) {
  return static_cast<unsigned char>((alpha * colour + (255 - alpha) * background + 127) / 255);
}

// One decode between GdiplusStartup and GdiplusShutdown.
class Session {
 public:
  Session(const Gdiplus& api, const std::string& path) : api_(api), path_(path) {
    GdiplusStartupInput input;
    const GpStatus status = api_.Startup(&token_, &input, nullptr);
    // Fail throws out of the constructor, so the destructor does not run; a GDI+ that did not
    // start needs no shutdown.
    if (status != kOk) {
      token_ = 0;
      Fail(status);
    }
  }
  ~Session() {
    // The bitmap belongs to the running GDI+ and has to go before the shutdown.
    if (bitmap_) api_.DisposeImage(bitmap_);
    if (token_) api_.Shutdown(token_);
  }
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  [[noreturn]] void Fail(GpStatus status) {
    // Taken first, because the conversion and the file probe that follow may overwrite it.
    const DWORD lastError = GetLastError();
    throw FileOpenFailed(path_, SystemErrorText(ReasonOf(status, lastError, Utf16(path_))));
  }

  Picture Decode(Colour background) {
    const std::wstring wide = Utf16(path_);
    // Cleared so that an error left by an earlier call is not reported as the reason for this one.
    SetLastError(ERROR_SUCCESS);
    if (const GpStatus status = api_.CreateBitmapFromFile(wide.c_str(), &bitmap_); status != kOk) {
      bitmap_ = nullptr;
      Fail(status);
    }
    UINT width = 0, height = 0;
    GpStatus status = api_.GetImageWidth(bitmap_, &width);
    if (status == kOk) status = api_.GetImageHeight(bitmap_, &height);
    if (status != kOk) Fail(status);
    // Keeps width * height * 3 within a 32-bit int, which also makes the casts to INT below fit.
    // At height 20000 the limit is 715827882 / 20000 = 35791, so width 35792 is refused. Zero is
    // tested first since height is a divisor.
    if (width == 0 || height == 0 || width > 0x7FFFFFFF / 3 / height) Fail(kUnknownImageFormat);

    const GpRect whole{0, 0, static_cast<INT>(width), static_cast<INT>(height)};
    BitmapData data{};
    // Whatever format the file has, GDI+ hands the pixels over converted to this one, so the loop
    // below handles a single layout.
    status = api_.LockBits(bitmap_, &whole, kImageLockModeRead, kPixelFormat32bppARGB, &data);
    if (status != kOk) Fail(status);
    Picture picture;
    picture.Width = static_cast<int>(width);
    picture.Height = static_cast<int>(height);
    // The destructor does not unlock the bits, so a failed allocation must do it here before
    // passing on.
    try {
      picture.Bgr.resize(static_cast<std::size_t>(width) * height * 3);
    } catch (...) {
      api_.UnlockBits(bitmap_, &data);
      throw;
    }
    unsigned char* out = picture.Bgr.data();
    for (UINT y = 0; y < height; ++y) {
      // The product is signed: with a negative Stride the rows lie upwards in memory from Scan0,
      // and the output still starts at the top row.
      const auto* in = static_cast<const unsigned char*>(data.Scan0) +
                       static_cast<std::ptrdiff_t>(y) * data.Stride;
      for (UINT x = 0; x < width; ++x, in += 4, out += 3) {
        const unsigned alpha = in[3];
        out[0] = Over(in[0], alpha, background.Blue);
        out[1] = Over(in[1], alpha, background.Green);
        out[2] = Over(in[2], alpha, background.Red);
      }
    }
    api_.UnlockBits(bitmap_, &data);
    return picture;
  }

 private:
  // Both are references: the table and the path must outlive the session.
  const Gdiplus& api_;
  const std::string& path_;
  ULONG_PTR token_ = 0;
  GpBitmap* bitmap_ = nullptr;
};

}  // namespace

SystemPictureCodec::~SystemPictureCodec() {
  if (library_) FreeLibrary(static_cast<HMODULE>(library_));
}

Picture SystemPictureCodec::Decode(const std::string& path, Colour background) {
  // A failed load leaves library_ null, so the next call tries again.
  if (!library_) {
    // On XP gdiplus.dll is a side-by-side assembly: the program's manifest names it.
    library_ = LoadLibraryW(L"gdiplus.dll");
    if (!library_) throw FileOpenFailed(path, SystemErrorText(GetLastError()));
  }
  Gdiplus api;
  if (!api.Find(static_cast<HMODULE>(library_))) {
    throw FileOpenFailed(path, SystemErrorText(ERROR_PROC_NOT_FOUND));
  }
  // Declared after api so that it is destroyed first: its destructor still calls through that
  // table.
  Session session(api, path);
  return session.Decode(background);
}

}  // namespace tapesto
