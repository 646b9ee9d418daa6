// What the framework asks of a window system: the Win32 backend or the headless one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/desktop.h"
#include "ui/dialogs.h"
#include "ui/glyph.h"
#include "ui/ui_types.h"

namespace tapesto {

class Alarm;
class Application;
class Timer;
class WinControl;

// A window message as the window system delivers it.
struct Message {
  unsigned Msg = 0;
  uintptr_t WParam = 0;
  intptr_t LParam = 0;
  intptr_t Result = 0;
};

// Message numbers shared by both backends.
constexpr unsigned kWmActivate = 0x0006;  // wParam's low word: 0 when deactivated
constexpr unsigned kWmClose = 0x0010;
constexpr unsigned kWmUser = 0x0400;

// Keys that a form handles itself, as a dialog does (virtual-key codes).
constexpr unsigned kVkTab = 0x09;
constexpr unsigned kVkReturn = 0x0D;
constexpr unsigned kVkEscape = 0x1B;

// Button notifications that come back through CommandNotify.
constexpr int kBnClicked = 0;
constexpr int kBnSetFocus = 6;
constexpr int kBnKillFocus = 7;
// Combo box notifications: the user chose another item from the list, or edited the text.
constexpr int kCbnSelChange = 1;
constexpr int kCbnEditChange = 5;

enum class WindowKind {
  Form,        // a top-level window of our own class
  PushButton,  // a child push button, with a glyph left of its caption when it has one;
               // clicks and focus changes come back through CommandNotify
  Edit,        // a one-line edit box without a length limit
  CheckBox,    // a check box that the user ticks and clears
  Label,       // a line of text, as wide as its text at least; no tab stop
  Bevel,       // an etched frame, no tab stop
  ComboBox,    // a drop-down list of Items, with an edit field when Editable; Height is the
               // field's, the list drops below it; choices and edits come back through
               // CommandNotify
  Plain,       // a window of our own class that is never shown (a child when parented):
               // it only receives messages, such as the shell's notifications
};

struct WindowParams {
  WindowKind Kind = WindowKind::Form;
  // A form's title, a button's or label's caption (the program's own text); an edit box's
  // text (the user's data).
  std::string Caption;
  // For a form: Width and Height are the client area; Left and Top are ignored when Centered.
  int Left = 0, Top = 0, Width = 0, Height = 0;
  bool Centered = false;
  bool MinimizeBox = false;
  bool MaximizeBox = false;
  // The font of a form and its controls, in the Shift-JIS character set; empty for the system's.
  // Its name is the program's own text.
  // A control with a font of its own names it; the others take their form's.
  std::string FontName;
  int FontHeight = 0;
  // Controls: reached with Tab; a push button shown as the default one; a check box ticked.
  bool TabStop = false;
  bool Enabled = true;  // false: shown greyed, taking no input
  bool DefaultButton = false;
  bool Checked = false;
  Glyph ButtonGlyph;  // empty: none
  // A combo box: its list (the program's own texts), whether the user may type any text,
  // and the item chosen (-1: none; the field then shows Caption).
  std::vector<std::string> Items;
  bool Editable = true;
  int ItemIndex = -1;
};

class IUiBackend {
 public:
  virtual ~IUiBackend() = default;

  // The application that handles what escapes an event handler. Set by the Application.
  virtual void Attach(Application* application) = 0;

  // Makes a window for control, hidden, as a child of parent when given. Messages for the
  // window go to control. Throws when the system refuses.
  virtual WindowHandle MakeWindow(const WindowParams& params, WindowHandle parent,
                                  WinControl& control) = 0;
  // Destroys the window and its children.
  virtual void FreeWindow(WindowHandle window) = 0;
  virtual void SetVisible(WindowHandle window, bool visible) = 0;
  virtual void BringToFront(WindowHandle window) = 0;
  virtual void SetText(WindowHandle window, const std::string& text) = 0;
  // What the window shows now, as the user may have changed it.
  virtual std::string GetText(WindowHandle window) = 0;
  virtual bool GetChecked(WindowHandle window) = 0;
  virtual void SetChecked(WindowHandle window, bool checked) = 0;
  // A combo box's chosen item, -1 for none. Choosing one shows its text in the field; none
  // empties it.
  virtual int GetItemIndex(WindowHandle window) = 0;
  virtual void SetItemIndex(WindowHandle window, int index) = 0;
  // Gives a combo box a new list, with no item chosen.
  virtual void SetItems(WindowHandle window, const std::vector<std::string>& items) = 0;
  // The window with the keyboard focus in this program, or null; a control's own when the
  // focus is in a part of it (a combo box's edit field).
  virtual WindowHandle Focused() = 0;
  virtual void SetFocus(WindowHandle window) = 0;
  // Draws a push button with or without the default button's frame.
  virtual void SetDefaultLook(WindowHandle window, bool isDefault) = 0;
  // Runs the open-file dialog modally; true when the user confirmed a file, which is then
  // in params.FileName with the filter index the user left.
  virtual bool RunOpenDialog(OpenDialogParams& params) = 0;

  // Starts a periodic timer; each tick calls timer.Tick() on the user-interface thread.
  virtual uintptr_t StartTimer(Timer& timer, unsigned intervalMs) = 0;
  virtual void StopTimer(uintptr_t id) = 0;
  // Waits for a moment of the system's clock (milliseconds since 1970 UTC), however the
  // clock comes to it; then calls alarm.Fire() once on the user-interface thread, from the
  // message loop.
  virtual uintptr_t StartAlarm(Alarm& alarm, int64_t utc) = 0;
  virtual void StopAlarm(uintptr_t id) = 0;

  // False when the system refused the message (the queue was full): it never comes.
  virtual bool Post(WindowHandle window, unsigned msg, uintptr_t wParam, intptr_t lParam) = 0;
  // Posts the quit request: the loop ends when it takes it from the queue.
  virtual void PostQuit() = 0;
  // Dispatches messages until the quit request is taken.
  virtual void RunLoop() = 0;
  // Dispatches every message waiting now; returns false once the quit request was taken.
  virtual bool ProcessMessages() = 0;

  // A message box with an error icon and one OK button, in front of other windows; returns
  // when it is closed. owner (may be null): the window that takes no input meanwhile.
  virtual void ShowErrorBox(WindowHandle owner, const std::string& caption,
                            const std::string& text) = 0;

  // Icon images. Each handle returned is the caller's, to be given back to FreeIcon.
  // The small icon with that number in the program's resources; throws when it has none.
  virtual IconHandle LoadIconResource(int id) = 0;
  // An image of its own with the same picture; null for null.
  virtual IconHandle CopyIcon(IconHandle icon) = 0;
  virtual void FreeIcon(IconHandle icon) = 0;

  // Shows a popup menu at screen coordinates and returns when it has closed: the index of
  // the chosen entry, or -1 when the user chose none.
  virtual int TrackPopupMenu(const std::vector<MenuEntry>& entries, int x, int y) = 0;

  // The number of a message that programs agree on by name (RegisterWindowMessageW); the
  // same name gives the same number for the life of the session.
  virtual unsigned RegisterMessage(const std::string& name) = 0;
};

}  // namespace tapesto
