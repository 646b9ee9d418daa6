// Window controls, forms, buttons, edit boxes, check boxes, labels and bevels.
#pragma once

#include <string>
#include <vector>

#include "ui/components.h"
#include "ui/ui_backend.h"

namespace tapesto {

class Application;
class Button;
class Form;

// A control with a window of its own, made when its handle is first asked for.
class WinControl : public Component {
 public:
  explicit WinControl(Component* owner);
  ~WinControl() override;

  WinControl* Parent() const { return parent_; }
  void SetParent(WinControl* parent);
  // The form this control sits on (itself for a form), or null.
  Form* ParentForm();

  // Makes the window, and the parent's first, when it does not exist yet.
  WindowHandle Handle();
  bool HandleAllocated() const { return handle_ != nullptr; }
  void HandleNeeded() { Handle(); }

  // A caption of the program's own, or the text that an edit box shows.
  const std::string& Caption() const { return caption_; }
  virtual void SetCaption(const std::string& caption);
  // The text the window shows now, which the user may have changed.
  std::string Text();
  // Shows the user's data (a path, an option).
  void SetText(const std::string& text) { SetCaption(text); }

  void SetBounds(int left, int top, int width, int height);
  int Left() const { return left_; }
  int Top() const { return top_; }
  int Width() const { return width_; }
  int Height() const { return height_; }

  // Reached with the Tab key, in TabOrder among its parent's controls, while enabled.
  bool TabStop = false;
  // Takes input; false shows it greyed. Fixed when the window is made.
  bool Enabled = true;
  int TabOrder() const { return tabOrder_; }
  void SetTabOrder(int tabOrder) { tabOrder_ = tabOrder; }
  // The children reached with Tab, in tab order.
  std::vector<WinControl*> TabList() const;
  const std::vector<WinControl*>& Children() const { return children_; }

  // A font height of the control's own (in the form's font); 0 takes the form's font.
  int FontHeight = 0;

  // A message for this control's window; true when handled (Result then holds the answer).
  virtual bool HandleMessage(Message& message);
  // A notification code that the parent window received from this child.
  virtual void CommandNotify(int code);
  // The window system has destroyed the window.
  void WindowDestroyed() { handle_ = nullptr; }

 protected:
  virtual WindowParams CreateParams() const;
  Application& App() const;

 private:
  void DestroyHandle();
  // Every window below this one's is gone with it: nested controls included.
  void ForgetChildHandles();
  // The children in the order their windows are made: those reached with Tab first, in tab
  // order, so that the window system's own tab walk agrees; the others after them.
  std::vector<WinControl*> CreationOrder() const;

  WinControl* parent_ = nullptr;
  std::vector<WinControl*> children_;
  WindowHandle handle_ = nullptr;
  std::string caption_;
  int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
  int tabOrder_ = -1;  // -1: after the others, in the order of SetParent
};

class Form : public WinControl {
 public:
  explicit Form(Component* owner);

  // Design values.
  int ClientWidth = 0;
  int ClientHeight = 0;
  bool Centered = false;
  bool MinimizeBox = true;
  bool MaximizeBox = true;
  std::string FontName;

  NotifyEvent OnCreate;
  NotifyEvent OnShow;

  bool Visible() const { return visible_; }
  // Makes the form visible and brings it to the front; OnShow runs when it was hidden.
  void Show();
  void Hide();
  // Closing the application's main form ends the program; any other form hides.
  void Close();

  // The control of this form that has the keyboard focus, or null.
  WinControl* FocusedControl();
  // Moves the focus to the next control in tab order (the previous one when backwards).
  void SelectNext(bool forward);
  // The keys of a dialog: Tab and Shift+Tab move the focus, Enter presses the focused
  // button or else the default one, Esc presses the cancel button. True when handled.
  bool DialogKey(unsigned key, bool shift);
  // A button took the focus (null: lost it): it wears the default frame meanwhile.
  void ButtonFocusChanged(Button* focused);

  bool HandleMessage(Message& message) override;
  void Notification(Component* component, Operation operation) override;

  // The end of construction: components are told they are loaded, then OnCreate runs.
  // Called by Application::CreateForm.
  void AfterConstruction();

 protected:
  WindowParams CreateParams() const override;
  // Tells one owned component that the form is loaded; a form may handle what it raises.
  virtual void LoadComponent(Component* component);

 private:
  bool visible_ = false;
  WinControl* activeControl_ = nullptr;  // focused when the form was last deactivated
};

// Routes a dialog key pressed in control's window to its form; true when handled.
bool RouteDialogKey(WinControl* control, unsigned key, bool shift);

class Button : public WinControl {
 public:
  explicit Button(Component* owner);

  NotifyEvent OnClick;
  // Pressed by Enter when no other button has the focus.
  bool Default = false;
  // Pressed by Esc.
  bool Cancel = false;

  virtual void Click();
  void CommandNotify(int code) override;

 protected:
  WindowParams CreateParams() const override;
};

// A push button with a small picture left of its caption.
class BitBtn : public Button {
 public:
  explicit BitBtn(Component* owner);

  Glyph ButtonGlyph;

 protected:
  WindowParams CreateParams() const override;
};

class Edit : public WinControl {
 public:
  explicit Edit(Component* owner);

 protected:
  WindowParams CreateParams() const override;
};

class CheckBox : public WinControl {
 public:
  explicit CheckBox(Component* owner);

  bool Checked();
  void SetChecked(bool checked);

 protected:
  WindowParams CreateParams() const override;

 private:
  bool checked_ = false;  // until the window is made; then the window holds it
};

// A drop-down list of the program's texts; when Editable, with an edit field in which the
// user may type any text instead of choosing one.
class ComboBox : public WinControl {
 public:
  explicit ComboBox(Component* owner);

  // The list; a window made already takes a new one through SetItems.
  std::vector<std::string> Items;
  // Fixed when the window is made.
  bool Editable = true;

  // Raised when the user chooses another item or edits the text, never when the program
  // sets them.
  NotifyEvent OnChange;

  void SetItems(std::vector<std::string> items);
  // The item chosen from the list, -1 for none: so too when the user typed the text, or the
  // program set it with SetText.
  int ItemIndex();
  // Shows the item's text in the field; -1 empties it.
  void SetItemIndex(int index);
  // Editable: the field's text, no item chosen. Otherwise the item with exactly that text.
  void SetCaption(const std::string& caption) override;

  void CommandNotify(int code) override;

 protected:
  WindowParams CreateParams() const override;

 private:
  int IndexOf(const std::string& text) const;

  int itemIndex_ = -1;        // until the window is made; then the window holds it
  bool programSets_ = false;  // the window's notices meanwhile are none of the user's
};

class Label : public WinControl {
 public:
  explicit Label(Component* owner);

 protected:
  WindowParams CreateParams() const override;
};

// A sunken frame drawn around a group of controls.
class Bevel : public WinControl {
 public:
  explicit Bevel(Component* owner);

 protected:
  WindowParams CreateParams() const override;
};

}  // namespace tapesto
