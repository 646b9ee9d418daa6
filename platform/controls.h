// Window controls, forms and push buttons.
#pragma once

#include <string>
#include <vector>

#include "platform/components.h"
#include "platform/ui_backend.h"

namespace tapesto {

class Application;

// A control with a window of its own, made when its handle is first asked for.
class WinControl : public Component {
 public:
  explicit WinControl(Component* owner);
  ~WinControl() override;

  WinControl* Parent() const { return parent_; }
  void SetParent(WinControl* parent);

  // Makes the window, and the parent's first, when it does not exist yet.
  WindowHandle Handle();
  bool HandleAllocated() const { return handle_ != nullptr; }
  void HandleNeeded() { Handle(); }

  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& caption);

  void SetBounds(int left, int top, int width, int height);
  int Left() const { return left_; }
  int Top() const { return top_; }
  int Width() const { return width_; }
  int Height() const { return height_; }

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

  WinControl* parent_ = nullptr;
  std::vector<WinControl*> children_;
  WindowHandle handle_ = nullptr;
  std::string caption_;
  int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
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
  int FontHeight = 0;

  NotifyEvent OnCreate;
  NotifyEvent OnShow;

  bool Visible() const { return visible_; }
  // Makes the form visible and brings it to the front; OnShow runs when it was hidden.
  void Show();
  void Hide();
  // Closing the application's main form ends the program; any other form hides.
  void Close();

  bool HandleMessage(Message& message) override;

  // The end of construction: components are told they are loaded, then OnCreate runs.
  // Called by Application::CreateForm.
  void AfterConstruction();

 protected:
  WindowParams CreateParams() const override;

 private:
  bool visible_ = false;
};

class Button : public WinControl {
 public:
  explicit Button(Component* owner);

  NotifyEvent OnClick;
  virtual void Click();
  void CommandNotify(int code) override;

 protected:
  WindowParams CreateParams() const override;
};

}  // namespace tapesto
