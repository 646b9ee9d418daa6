// The framework's window system on Win32.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "ui/ui_backend.h"

namespace tapesto {

// The system's text for the calling thread's last error, trimmed as error boxes show it;
// empty when the failed call left no error, since an older one's text would mislead.
std::string LastErrorText();

// A 24-bit bitmap (HBITMAP) whose rows run from the top, each padded to 4 bytes; bits then
// points at its first row. Null when the system refuses.
void* MakeTopDownBitmap(int width, int height, unsigned char** bits);

// The control whose window this is; null for a window not made for one of ours.
WinControl* ControlOfWindow(WindowHandle window);

class Win32Ui : public IUiBackend {
 public:
  // dpi: the screen's dots per inch that places, sizes, fonts, glyphs and the small icon
  // scale to; 0 reads it.
  explicit Win32Ui(int dpi = 0);
  ~Win32Ui() override;

  void Attach(Application* application) override;
  WindowHandle MakeWindow(const WindowParams& params, WindowHandle parent,
                          WinControl& control) override;
  void FreeWindow(WindowHandle window) override;
  void SetVisible(WindowHandle window, bool visible) override;
  void BringToFront(WindowHandle window) override;
  void SetText(WindowHandle window, const std::string& text) override;
  std::string GetText(WindowHandle window) override;
  bool GetChecked(WindowHandle window) override;
  void SetChecked(WindowHandle window, bool checked) override;
  int GetItemIndex(WindowHandle window) override;
  void SetItemIndex(WindowHandle window, int index) override;
  void SetItems(WindowHandle window, const std::vector<std::string>& items) override;
  WindowHandle Focused() override;
  void SetFocus(WindowHandle window) override;
  void SetDefaultLook(WindowHandle window, bool isDefault) override;
  bool RunOpenDialog(OpenDialogParams& params) override;
  // Decodes the pictures that the file dialog's preview cannot read itself (JPEGs).
  void SetPictureDecoder(PictureDecoder decoder) { pictureDecoder_ = std::move(decoder); }
  int Dpi() const { return dpi_; }
  // The hidden window that owns every top-level form; made with the first form.
  WindowHandle ApplicationWindow();
  uintptr_t StartTimer(Timer& timer, unsigned intervalMs) override;
  void StopTimer(uintptr_t id) override;
  uintptr_t StartAlarm(Alarm& alarm, int64_t utc) override;
  void StopAlarm(uintptr_t id) override;
  bool Post(WindowHandle window, unsigned msg, uintptr_t wParam, intptr_t lParam) override;
  void PostQuit() override;
  void RunLoop() override;
  bool ProcessMessages() override;
  void ShowErrorBox(WindowHandle owner, const std::string& caption,
                    const std::string& text) override;

 private:
  void* FontFor(const std::string& name, int height);
  int Scale(int value) const;
  void* GlyphList(const Glyph& glyph);
  void ShowTaskbarButton();
  // The hidden window that carries the timers; made with the first one.
  WindowHandle TimerWindow();

  int dpi_ = 96;
  int screenDpi_ = 96;  // the system's, which its metrics are for
  PictureDecoder pictureDecoder_;
  std::vector<void*> glyphLists_;  // HIMAGELIST, one per button with a glyph

  WindowHandle appWindow_ = nullptr;
  std::vector<WindowHandle> forms_;      // top-level forms, owned by appWindow_
  WindowHandle buttonWindow_ = nullptr;  // the taskbar button, while a form is visible
  WindowHandle timerWindow_ = nullptr;
  uintptr_t nextTimer_ = 1;
  std::map<std::string, void*> fonts_;  // HFONT by name and height

 public:
  // icon_win32.cpp
  IconHandle LoadIconResource(int id) override;
  IconHandle CopyIcon(IconHandle icon) override;
  void FreeIcon(IconHandle icon) override;
  // menu_win32.cpp
  int TrackPopupMenu(const std::vector<MenuEntry>& entries, int x, int y) override;
  unsigned RegisterMessage(const std::string& name) override;

 private:
  WindowHandle menuWindow_ = nullptr;  // owns the popup menus
};

}  // namespace tapesto
