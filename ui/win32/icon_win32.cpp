// Icon images on Win32.
#include <windows.h>

#include "base/errors.h"
#include "ui/win32/ui_win32.h"

namespace tapesto {

IconHandle Win32Ui::LoadIconResource(int id) {
  // The small image, as the tray shows it: the shell's small-icon size (16, 20, 24 or 32
  // pixels at 96, 120, 144 or 192 dpi, on Windows and in Wine's tray alike), at this backend's
  // dpi. The resource holds each of these sizes drawn, and LoadImage takes the one of the exact
  // size, unscaled. An image of its own, freed with DestroyIcon.
  const int width = MulDiv(GetSystemMetrics(SM_CXSMICON), dpi_, screenDpi_);
  const int height = MulDiv(GetSystemMetrics(SM_CYSMICON), dpi_, screenDpi_);
  SetLastError(ERROR_SUCCESS);
  HANDLE icon =
      LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id), IMAGE_ICON, width, height, 0);
  if (!icon) throw OutOfResources(LastErrorText());
  return icon;
}

IconHandle Win32Ui::CopyIcon(IconHandle icon) {
  if (!icon) return nullptr;
  HICON copy = ::CopyIcon(static_cast<HICON>(icon));
  if (!copy) throw OutOfResources(LastErrorText());
  return copy;
}

void Win32Ui::FreeIcon(IconHandle icon) {
  if (icon) DestroyIcon(static_cast<HICON>(icon));
}

}  // namespace tapesto
