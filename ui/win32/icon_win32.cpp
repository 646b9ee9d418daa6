// Icon images on Win32.
#include <windows.h>

#include "base/errors.h"
#include "ui/win32/ui_win32.h"

namespace tapesto {

IconHandle Win32Ui::LoadIconResource(int id) {
  // The small image, as the tray shows it; an image of its own, freed with DestroyIcon.
  SetLastError(ERROR_SUCCESS);
  HANDLE icon = LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(id), IMAGE_ICON,
                           GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0);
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
