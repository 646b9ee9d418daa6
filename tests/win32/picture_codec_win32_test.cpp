// The system's picture codec under Wine: Wine's GDI+, loaded on the first picture, decoding
// every kind but JPEG to the pixels written, transparency over the background colour.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/errors.h"
#include "platform/system.h"
#include "platform/win32/error_text_win32.h"
#include "platform/win32/text_win32.h"

namespace tapesto {
namespace {

using Bytes = std::vector<unsigned char>;

// The pictures' pixels (pictures/make_pictures.py), rows top first: exact in every format.
const Colour kSix[6] = {{255, 0, 0},     {0, 255, 0}, {0, 0, 255},
                        {255, 255, 255}, {0, 0, 0},   {255, 255, 0}};

Bytes BgrOf(const std::vector<Colour>& colours) {
  Bytes bgr;
  for (const Colour& c : colours) bgr.insert(bgr.end(), {c.Blue, c.Green, c.Red});
  return bgr;
}

Bytes Resource(const char* name) {
  HRSRC found = FindResourceA(nullptr, name, MAKEINTRESOURCEA(10));  // RT_RCDATA
  if (!found) return {};
  const auto* data = static_cast<const unsigned char*>(LockResource(LoadResource(nullptr, found)));
  return Bytes(data, data + SizeofResource(nullptr, found));
}

// A folder of this process's own under the temporary folder.
std::wstring Folder() {
  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  const std::wstring folder =
      std::wstring(temp) + L"tapesto-codec-" + std::to_wstring(GetCurrentProcessId()) + L"\\";
  CreateDirectoryW(folder.c_str(), nullptr);
  return folder;
}

// Writes the bytes under the name and returns the file's path in UTF-8.
std::string Put(const std::wstring& name, const Bytes& bytes) {
  const std::wstring path = Folder() + name;
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  DWORD written = 0;
  if (file != INVALID_HANDLE_VALUE) {
    ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
  }
  return Utf8(path);
}

// Bitmaps of each header the system's bitmap files come with, 3 x 2 pixels of kSix.
enum class Bmp { Os2Core24, TopDown24, V4Rgb565, V5Argb32, Rle8 };

void Put16(Bytes& b, unsigned v) {
  b.push_back(static_cast<unsigned char>(v));
  b.push_back(static_cast<unsigned char>(v >> 8));
}
void Put32(Bytes& b, std::uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}

Bytes MakeBitmap(Bmp kind) {
  const int width = 3, height = 2;
  const bool topDown = kind == Bmp::TopDown24;
  const int bits = kind == Bmp::V4Rgb565   ? 16
                   : kind == Bmp::V5Argb32 ? 32
                   : kind == Bmp::Rle8     ? 8
                                           : 24;
  const std::uint32_t headerSize = kind == Bmp::Os2Core24  ? 12
                                   : kind == Bmp::V4Rgb565 ? 108
                                   : kind == Bmp::V5Argb32 ? 124
                                                           : 40;
  Bytes palette;
  if (kind == Bmp::Rle8)
    for (const Colour& c : kSix) palette.insert(palette.end(), {c.Blue, c.Green, c.Red, 0});

  Bytes pixels;
  for (int row = 0; row < height; ++row) {
    const int y = topDown ? row : height - 1 - row;
    const size_t start = pixels.size();
    for (int x = 0; x < width; ++x) {
      const int index = y * width + x;
      const Colour& c = kSix[index];
      switch (kind) {
        case Bmp::V4Rgb565:
          Put16(pixels, (c.Red >> 3) << 11 | (c.Green >> 2) << 5 | c.Blue >> 3);
          break;
        case Bmp::V5Argb32:
          pixels.insert(pixels.end(), {c.Blue, c.Green, c.Red, 255});
          break;
        case Bmp::Rle8:
          pixels.insert(pixels.end(), {1, static_cast<unsigned char>(index)});
          break;
        default:
          pixels.insert(pixels.end(), {c.Blue, c.Green, c.Red});
          break;
      }
    }
    if (kind == Bmp::Rle8) {
      pixels.insert(pixels.end(), {0, 0});  // end of the line
    } else {
      while ((pixels.size() - start) % 4) pixels.push_back(0);
    }
  }
  if (kind == Bmp::Rle8) pixels.insert(pixels.end(), {0, 1});  // end of the bitmap

  Bytes header;
  Put32(header, headerSize);
  if (kind == Bmp::Os2Core24) {
    Put16(header, width);
    Put16(header, height);
    Put16(header, 1);
    Put16(header, bits);
  } else {
    Put32(header, width);
    Put32(header, static_cast<std::uint32_t>(topDown ? -height : height));
    Put16(header, 1);
    Put16(header, bits);
    const bool fields = kind == Bmp::V4Rgb565 || kind == Bmp::V5Argb32;
    Put32(header, kind == Bmp::Rle8 ? 1 : fields ? 3 : 0);  // BI_RLE8, BI_BITFIELDS, BI_RGB
    Put32(header, static_cast<std::uint32_t>(pixels.size()));
    Put32(header, 2835);
    Put32(header, 2835);
    Put32(header, kind == Bmp::Rle8 ? 6 : 0);
    Put32(header, 0);
    if (fields) {
      if (kind == Bmp::V4Rgb565) {
        for (std::uint32_t mask : {0xF800u, 0x07E0u, 0x001Fu, 0u}) Put32(header, mask);
      } else {
        for (std::uint32_t mask : {0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0xFF000000u})
          Put32(header, mask);
      }
      Put32(header, 0x73524742);               // LCS_sRGB
      header.resize(header.size() + 36 + 12);  // end points and gamma, unused
      if (kind == Bmp::V5Argb32) {
        Put32(header, 4);                   // LCS_GM_IMAGES
        header.resize(header.size() + 12);  // no profile
      }
    }
  }
  const std::uint32_t offset = 14 + static_cast<std::uint32_t>(header.size() + palette.size());
  Bytes file = {'B', 'M'};
  Put32(file, offset + static_cast<std::uint32_t>(pixels.size()));
  Put32(file, 0);
  Put32(file, offset);
  file.insert(file.end(), header.begin(), header.end());
  file.insert(file.end(), palette.begin(), palette.end());
  file.insert(file.end(), pixels.begin(), pixels.end());
  return file;
}

TEST(SystemPictureCodec, DecodesEveryKindToThePixelsWritten) {
  struct Case {
    const wchar_t* name;
    Bytes bytes;
  };
  const Case cases[] = {
      {L"six.gif", Resource("SIX_GIF")},
      {L"six.tif", Resource("SIX_TIF")},
      // A name outside every code page reaches the codec whole.
      {L"写真\u0436\U0001F600.gif", Resource("SIX_GIF")},
      {L"os2.bmp", MakeBitmap(Bmp::Os2Core24)},
      {L"top-down.bmp", MakeBitmap(Bmp::TopDown24)},
      {L"v4-565.bmp", MakeBitmap(Bmp::V4Rgb565)},
      {L"v5-argb.bmp", MakeBitmap(Bmp::V5Argb32)},
      {L"rle8.bmp", MakeBitmap(Bmp::Rle8)},
  };
  const Bytes expected = BgrOf({std::begin(kSix), std::end(kSix)});
  SystemPictureCodec codec;
  for (const Case& c : cases) {
    ASSERT_FALSE(c.bytes.empty());
    const std::string path = Put(c.name, c.bytes);
    // An opaque picture shows nothing of the background.
    const Picture picture = codec.Decode(path, {7, 7, 7});
    EXPECT_EQ(picture.Width, 3) << path;
    EXPECT_EQ(picture.Height, 2) << path;
    EXPECT_EQ(picture.Bgr, expected) << path;
  }
}

TEST(SystemPictureCodec, LaysTransparentPixelsOverTheBackground) {
  // a * colour + (1 - a) * background, rounded: the PNG's colours and opacities as written
  // (pictures/make_pictures.py), over a background of three different channels.
  const Bytes expected = BgrOf({{200, 100, 50},
                                {105, 60, 150},
                                {10, 20, 250},
                                {7, 15, 187},
                                {194, 197, 254},
                                {10, 21, 249}});
  const Picture picture =
      SystemPictureCodec().Decode(Put(L"alpha.png", Resource("ALPHA_PNG")), {10, 20, 250});
  EXPECT_EQ(picture.Width, 3);
  EXPECT_EQ(picture.Height, 2);
  EXPECT_EQ(picture.Bgr, expected);
}

// The message of the file error the decoding of path throws; empty when none is thrown.
std::string FileErrorOf(SystemPictureCodec& codec, const std::string& path) {
  try {
    codec.Decode(path, {});
  } catch (const EFOpenError& error) {
    return error.Message();
  }
  return {};
}

TEST(SystemPictureCodec, AFileItCannotReadIsAFileErrorWithTheSystemsReason) {
  SystemPictureCodec codec;
  const std::string corrupt = Put(L"corrupt.png", Resource("CORRUPT_PNG"));
  const std::string text = Put(L"text.png", Bytes{'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'});
  const std::string missing = Utf8(Folder()) + "missing.gif";
  const struct {
    std::string path;
    unsigned long reason;
  } cases[] = {
      {corrupt, ERROR_INVALID_DATA},
      {text, ERROR_INVALID_DATA},
      {missing, ERROR_FILE_NOT_FOUND},
  };
  for (const auto& c : cases) {
    const std::string message = FileErrorOf(codec, c.path);
    EXPECT_EQ(message, FileOpenFailed(c.path, SystemErrorText(c.reason)).Message());
  }
  // The codec still reads a good picture after those.
  EXPECT_EQ(codec.Decode(Put(L"six.gif", Resource("SIX_GIF")), {}).Width, 3);
}

}  // namespace
}  // namespace tapesto
