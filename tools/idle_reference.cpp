// The bare program that tools/bench-idle runs beside tapesto.exe: it registers a window
// class, makes one hidden window with tapesto's font and runs the message loop, nothing
// more. Built like tapesto.exe (same compiler, flags, static runtime and manifest), so
// that what Wine and the runtime cost counts on both sides.
#include <windows.h>
// commctrl.h needs windows.h first.
#include <commctrl.h>

namespace {

LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(hwnd, msg, wParam, lParam);
}

}  // namespace

int main() {
  // The manifest alone loads no common controls: Wine loads them when a control is made,
  // as tapesto's buttons do. Loaded here, they count on both sides.
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);

  HINSTANCE instance = GetModuleHandleA(nullptr);
  WNDCLASSEXA windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = WindowProc;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  windowClass.lpszClassName = "TIdleReference";
  if (!RegisterClassExA(&windowClass)) return 1;

  HWND window = CreateWindowExA(0, windowClass.lpszClassName, "idle reference",
                                WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, 0, 0, 340, 70,
                                nullptr, nullptr, instance, nullptr);
  if (!window) return 1;
  HFONT font = CreateFontA(-12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET,
                           OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH,
                           "ＭＳ Ｐゴシック");
  SendMessageA(window, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);

  MSG message;
  while (GetMessageA(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
  DeleteObject(font);
  return 0;
}
