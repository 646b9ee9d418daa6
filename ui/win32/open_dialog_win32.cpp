#include "ui/win32/open_dialog_win32.h"

#include <windows.h>
// commdlg.h and dlgs.h need windows.h first.
#include <commdlg.h>
#include <dlgs.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "base/errors.h"
#include "platform/win32/text_win32.h"
#include "ui/win32/ui_win32.h"

namespace tapesto {

namespace {

constexpr WORD kPreviewId = 0x3000;
constexpr DWORD kFileBufferSize = 32768;

// What the preview shows: the selected picture, or nothing. A JPEG's bitmap may be smaller
// than the picture: it is decoded at the size the pane shows it.
struct Preview {
  const PictureDecoder* Decoder = nullptr;
  HBITMAP Bitmap = nullptr;
  int Width = 0;  // of Bitmap
  int Height = 0;
  PreviewSize Image;  // the picture's own size, which the size line gives

  ~Preview() { Clear(); }
  void Clear() {
    if (Bitmap) DeleteObject(Bitmap);
    Bitmap = nullptr;
    Width = Height = 0;
    Image = {};
  }
};

// The room for the picture in the pane: inside its edge, above its size line. dc has the
// dialog's font selected.
RECT PictureArea(HWND pane, HDC dc) {
  RECT area;
  GetClientRect(pane, &area);
  InflateRect(&area, -4, -4);  // the sunken edge and a margin
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  area.bottom -= metrics.tmHeight + 2;
  return area;
}

HFONT DialogFont(HWND pane) {
  return reinterpret_cast<HFONT>(SendMessageW(GetParent(pane), WM_GETFONT, 0, 0));
}

PreviewSize PictureBox(HWND pane) {
  RECT area{};
  if (HDC dc = GetDC(pane)) {
    HFONT font = DialogFont(pane);
    HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
    area = PictureArea(pane, dc);
    if (old) SelectObject(dc, old);
    ReleaseDC(pane, dc);
  }
  return {std::max<int>(area.right - area.left, 1), std::max<int>(area.bottom - area.top, 1)};
}

HBITMAP BitmapOf(const PreviewPicture& picture) {
  const int width = picture.Width, height = picture.Height;
  if (width <= 0 || height <= 0 ||
      picture.Bgr.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 3)
    return nullptr;
  unsigned char* bits = nullptr;
  HBITMAP bitmap = static_cast<HBITMAP>(MakeTopDownBitmap(width, height, &bits));
  if (!bitmap) return nullptr;
  const size_t row = static_cast<size_t>(width) * 3;
  const size_t stride = (row + 3) & ~size_t{3};
  for (int y = 0; y < height; ++y)
    std::memcpy(bits + y * stride, picture.Bgr.data() + y * row, row);
  return bitmap;
}

// Reads the picture for a box of the given size; an unreadable or broken file leaves the
// preview empty.
void Load(Preview& preview, const std::wstring& path, PreviewSize box) {
  preview.Clear();
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (path.empty() || attributes == INVALID_FILE_ATTRIBUTES ||
      (attributes & FILE_ATTRIBUTE_DIRECTORY))
    return;
  PreviewPicture picture;
  bool decoded = false;
  if (preview.Decoder && *preview.Decoder) {
    try {
      decoded = (*preview.Decoder)(Utf8(path), box, picture);
    } catch (...) {
      decoded = false;
    }
  }
  if (decoded) {
    preview.Bitmap = BitmapOf(picture);
  } else {
    preview.Bitmap = static_cast<HBITMAP>(LoadImageW(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0,
                                                     LR_LOADFROMFILE | LR_CREATEDIBSECTION));
  }
  BITMAP info{};
  if (preview.Bitmap && GetObjectW(preview.Bitmap, sizeof info, &info) && info.bmWidth > 0 &&
      info.bmHeight != 0) {
    preview.Width = info.bmWidth;
    preview.Height = info.bmHeight < 0 ? -info.bmHeight : info.bmHeight;
    preview.Image = decoded ? picture.Image : PreviewSize{preview.Width, preview.Height};
  } else {
    preview.Clear();
  }
}

std::wstring SizeText(const Preview& preview) {
  if (!preview.Bitmap) return {};
  return Utf16(std::to_string(preview.Image.Width) + " × " + std::to_string(preview.Image.Height));
}

// The picture scaled down to fit above its size line, never enlarged, centred.
void Paint(const Preview& preview, const DRAWITEMSTRUCT& item) {
  HDC dc = item.hDC;
  RECT area = item.rcItem;
  FillRect(dc, &area, GetSysColorBrush(COLOR_BTNFACE));
  DrawEdge(dc, &area, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
  HFONT font = DialogFont(item.hwndItem);
  HGDIOBJ oldFont = font ? SelectObject(dc, font) : nullptr;
  const RECT pictureRect = PictureArea(item.hwndItem, dc);
  RECT textRect = area;
  InflateRect(&textRect, -2, -2);
  textRect.top = pictureRect.bottom + 2;

  if (preview.Bitmap && pictureRect.right > pictureRect.left &&
      pictureRect.bottom > pictureRect.top) {
    const int boxWidth = pictureRect.right - pictureRect.left;
    const int boxHeight = pictureRect.bottom - pictureRect.top;
    const PreviewSize shown = FitInBox(preview.Image, {boxWidth, boxHeight});
    const int left = pictureRect.left + (boxWidth - shown.Width) / 2;
    const int top = pictureRect.top + (boxHeight - shown.Height) / 2;
    HDC memory = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(memory, preview.Bitmap);
    SetStretchBltMode(dc, HALFTONE);
    SetBrushOrgEx(dc, 0, 0, nullptr);
    StretchBlt(dc, left, top, shown.Width, shown.Height, memory, 0, 0, preview.Width,
               preview.Height, SRCCOPY);
    SelectObject(memory, old);
    DeleteDC(memory);
  }
  const std::wstring text = SizeText(preview);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &textRect,
            DT_CENTER | DT_SINGLELINE | DT_NOPREFIX | DT_VCENTER);
  if (oldFont) SelectObject(dc, oldFont);
}

// The pane fills the room right of the standard controls.
void Layout(HWND page) {
  HWND pane = GetDlgItem(page, kPreviewId);
  HWND standard = GetDlgItem(page, stc32);
  if (!pane) return;
  RECT client, placeholder{};
  GetClientRect(page, &client);
  if (standard) {
    GetWindowRect(standard, &placeholder);
    MapWindowPoints(nullptr, page, reinterpret_cast<POINT*>(&placeholder), 2);
  }
  RECT margin{0, 0, 4, 4};
  MapDialogRect(page, &margin);
  const int left = placeholder.right + margin.right;
  const int width = std::max<int>(client.right - left - margin.right, 1);
  const int top = margin.bottom;
  const int height = std::max<int>(client.bottom - top - 2 * margin.bottom, 1);
  SetWindowPos(pane, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
  InvalidateRect(pane, nullptr, TRUE);
}

void Update(HWND page, Preview& preview) {
  HWND pane = GetDlgItem(page, kPreviewId);
  std::vector<wchar_t> path(kFileBufferSize, L'\0');
  const LRESULT length = SendMessageW(GetParent(page), CDM_GETFILEPATH, kFileBufferSize,
                                      reinterpret_cast<LPARAM>(path.data()));
  if (pane && length > 0 && length <= static_cast<LRESULT>(kFileBufferSize))
    Load(preview, path.data(), PictureBox(pane));
  else
    preview.Clear();
  SetWindowTextW(pane, SizeText(preview).c_str());
  InvalidateRect(pane, nullptr, TRUE);
}

// Runs inside the system's dialog: nothing may escape it.
UINT_PTR CALLBACK PreviewHook(HWND page, UINT msg, WPARAM wParam, LPARAM lParam) {
  try {
    auto* preview = reinterpret_cast<Preview*>(GetWindowLongPtrW(page, DWLP_USER));
    switch (msg) {
      case WM_INITDIALOG:
        SetWindowLongPtrW(page, DWLP_USER, reinterpret_cast<OPENFILENAMEW*>(lParam)->lCustData);
        return TRUE;
      case WM_NOTIFY: {
        const auto* notice = reinterpret_cast<const NMHDR*>(lParam);
        if (!preview) break;
        if (notice->code == CDN_INITDONE) {
          Layout(page);
          Update(page, *preview);
        } else if (notice->code == CDN_SELCHANGE || notice->code == CDN_FOLDERCHANGE) {
          Update(page, *preview);
        }
        break;
      }
      case WM_SIZE:
        Layout(page);
        // A pane grown past the decoded picture decodes it again, larger.
        if (preview && preview->Bitmap) {
          const PreviewSize shown =
              FitInBox(preview->Image, PictureBox(GetDlgItem(page, kPreviewId)));
          if (shown.Width > preview->Width || shown.Height > preview->Height)
            Update(page, *preview);
        }
        break;
      case WM_DRAWITEM:
        if (preview && wParam == kPreviewId) {
          Paint(*preview, *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
          return TRUE;
        }
        break;
      default:
        break;
    }
  } catch (...) {
    // An empty or stale preview is all that can go wrong here.
  }
  return 0;
}

// A child page for the dialog: the standard controls' place (stc32) and the preview pane
// right of it, in dialog units.
class PageTemplate {
 public:
  PageTemplate() {
    Put32(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | DS_3DLOOK | DS_CONTROL);
    Put32(0);
    Put16(2);  // items
    PutRect(0, 0, 120, 8);
    Put16(0);  // no menu
    Put16(0);  // the default class
    Put16(0);  // no title
    Item(stc32, WS_CHILD, 0, 0, 8, 8);
    Item(kPreviewId, WS_CHILD | WS_VISIBLE | SS_OWNERDRAW, 12, 4, 104, 100);
  }
  // The template in fixed global memory, whose handle is its address.
  HGLOBAL Handle() {
    if (!memory_) {
      memory_ = GlobalAlloc(GMEM_FIXED, words_.size() * sizeof(WORD));
      if (memory_) std::memcpy(memory_, words_.data(), words_.size() * sizeof(WORD));
    }
    return memory_;
  }
  ~PageTemplate() {
    if (memory_) GlobalFree(memory_);
  }

 private:
  void Put16(WORD value) { words_.push_back(value); }
  void Put32(DWORD value) {
    Put16(LOWORD(value));
    Put16(HIWORD(value));
  }
  void PutRect(short x, short y, short cx, short cy) {
    for (short value : {x, y, cx, cy}) Put16(static_cast<WORD>(value));
  }
  void Item(WORD id, DWORD style, short x, short y, short cx, short cy) {
    if (words_.size() % 2) Put16(0);  // items start on a DWORD
    Put32(style);
    Put32(0);
    PutRect(x, y, cx, cy);
    Put16(id);
    Put16(0xFFFF);
    Put16(0x0082);  // STATIC
    Put16(0);       // no text
    Put16(0);       // no creation data
  }

  std::vector<WORD> words_;
  HGLOBAL memory_ = nullptr;
};

// The common dialogs' library is loaded the first time a file is browsed for, never at start:
// with all it brings along it would weigh on the program for the whole of its quiet life in
// the tray.
struct CommonDialogs {
  BOOL(WINAPI* GetOpenFileNameW)(OPENFILENAMEW*) = nullptr;
  DWORD(WINAPI* CommDlgExtendedError)() = nullptr;
};

const CommonDialogs* LoadCommonDialogs() {
  static CommonDialogs dialogs;
  static bool loaded = false;
  if (!loaded) {
    if (HMODULE library = LoadLibraryW(L"comdlg32.dll")) {
      dialogs.GetOpenFileNameW = reinterpret_cast<decltype(dialogs.GetOpenFileNameW)>(
          reinterpret_cast<void (*)()>(GetProcAddress(library, "GetOpenFileNameW")));
      dialogs.CommDlgExtendedError = reinterpret_cast<decltype(dialogs.CommDlgExtendedError)>(
          reinterpret_cast<void (*)()>(GetProcAddress(library, "CommDlgExtendedError")));
    }
    loaded = dialogs.GetOpenFileNameW && dialogs.CommDlgExtendedError;
  }
  return loaded ? &dialogs : nullptr;
}

}  // namespace

bool RunOpenFileDialog(OpenDialogParams& params, const PictureDecoder& decoder) {
  // The dialog works in UTF-16: the filter reads right under any code page, and the chosen
  // name comes whole, whatever its characters.
  const std::wstring filterText = Utf16(params.Filter);
  const std::wstring filter = SystemFilterList<wchar_t>(filterText);
  std::vector<wchar_t> file(kFileBufferSize, L'\0');
  Preview preview;
  preview.Decoder = &decoder;
  PageTemplate page;

  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = GetActiveWindow();
  dialog.lpstrFilter = filterText.empty() ? nullptr : filter.data();
  dialog.nFilterIndex = static_cast<DWORD>(std::max(params.FilterIndex, 0));
  dialog.lpstrFile = file.data();
  dialog.nMaxFile = kFileBufferSize;
  dialog.Flags = OFN_EXPLORER;
  if (params.HideReadOnly) dialog.Flags |= OFN_HIDEREADONLY;
  if (params.FileMustExist) dialog.Flags |= OFN_FILEMUSTEXIST;
  if (params.EnableSizing) dialog.Flags |= OFN_ENABLESIZING;
  if (params.PicturePreview && page.Handle()) {
    dialog.Flags |= OFN_ENABLEHOOK | OFN_ENABLETEMPLATEHANDLE;
    dialog.hInstance = static_cast<HINSTANCE>(page.Handle());
    dialog.lpfnHook = PreviewHook;
    dialog.lCustData = reinterpret_cast<LPARAM>(&preview);
  }

  const CommonDialogs* dialogs = LoadCommonDialogs();
  if (!dialogs) throw OutOfResources(LastErrorText());
  Utf16(params.FileName).copy(file.data(), kFileBufferSize - 1);
  BOOL confirmed = dialogs->GetOpenFileNameW(&dialog);
  if (!confirmed && dialogs->CommDlgExtendedError() == FNERR_INVALIDFILENAME) {
    // A text that names no valid file would keep the dialog from opening at all.
    std::fill(file.begin(), file.end(), L'\0');
    confirmed = dialogs->GetOpenFileNameW(&dialog);
  }
  if (!confirmed) return false;
  params.FileName = Utf8(file.data());
  params.FilterIndex = static_cast<int>(dialog.nFilterIndex);
  return true;
}

}  // namespace tapesto
