/*
 * Windows are made late: Handle makes them through the application's UI backend, parent first,
 * from the values that CreateParams collects. A caption, bounds or parent set before that is just
 * remembered. Form and Button refine CreateParams with their own kind of window and turn messages
 * and notification codes into Close and Click.
 */
#include "platform/controls.h"

#include <algorithm>

#include "base/errors.h"
#include "platform/application.h"

namespace tapesto {

WinControl::WinControl(Component* owner) : Component(owner) {}

WinControl::~WinControl() {
  // Owned components go while this window still exists.
  DestroyComponents();
  // Owned controls have already left children_ through their own destructors, so this loop meets
  // children that have another owner. They live on and must not keep a pointer to this control.
  for (WinControl* child : children_) {
    child->parent_ = nullptr;
    child->handle_ = nullptr;  // the window system destroys child windows with their parent
  }
  children_.clear();
  DestroyHandle();
  if (parent_) {
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
}

Application& WinControl::App() const {
  Application* application = Application::Current();
  if (!application) throw EInvalidOperation("no application");
  return *application;
}

void WinControl::SetParent(WinControl* parent) {
  if (parent == parent_) return;
  // The old window sits under the old parent, so it goes; the next Handle call makes a new one
  // under the new parent.
  DestroyHandle();
  if (parent_) {
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
}

WindowHandle WinControl::Handle() {
  if (handle_) return handle_;
  // Example: asking the button of an unmade form for its handle makes the form, whose loop below
  // then makes the button; the second test prevents a second window.
  WindowHandle parentHandle = parent_ ? parent_->Handle() : nullptr;
  // Making the parent's window makes this one too.
  if (handle_) return handle_;
  handle_ = App().Ui().MakeWindow(CreateParams(), parentHandle, *this);
  // handle_ must be set by now: a child's Handle asks its parent first and would otherwise start
  // making this window again.
  for (WinControl* child : children_) child->Handle();
  return handle_;
}

void WinControl::DestroyHandle() {
  if (!handle_) return;
  WindowHandle handle = handle_;
  handle_ = nullptr;
  for (WinControl* child : children_) child->handle_ = nullptr;
  // Without an application there is no backend to ask. App would throw here, which must not happen
  // under a destructor.
  if (Application* application = Application::Current()) application->Ui().FreeWindow(handle);
}

void WinControl::SetCaption(const std::string& caption) {
  caption_ = caption;
  if (handle_) App().Ui().SetText(handle_, caption_);
}

void WinControl::SetBounds(int left, int top, int width, int height) {
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
}

bool WinControl::HandleMessage(Message&) { return false; }

void WinControl::CommandNotify(int) {}

WindowParams WinControl::CreateParams() const {
  WindowParams params;
  params.Caption = caption_;
  params.Left = left_;
  params.Top = top_;
  params.Width = width_;
  params.Height = height_;
  return params;
}

Form::Form(Component* owner) : WinControl(owner) {}

WindowParams Form::CreateParams() const {
  WindowParams params = WinControl::CreateParams();
  params.Kind = WindowKind::Form;
  // The design size replaces the bounds that SetBounds stored.
  params.Width = ClientWidth;
  params.Height = ClientHeight;
  params.Centered = Centered;
  params.MinimizeBox = MinimizeBox;
  params.MaximizeBox = MaximizeBox;
  params.FontName = FontName;
  params.FontHeight = FontHeight;
  return params;
}

void Form::AfterConstruction() {
  for (Component* component : Components()) component->Loaded();
  if (OnCreate) App().Dispatch([this] { OnCreate(this); });
}

void Form::Show() {
  WindowHandle handle = Handle();
  if (!visible_) {
    // Set before OnShow runs, so that a Show called from the handler does not run it again.
    visible_ = true;
    if (OnShow) OnShow(this);
    App().Ui().SetVisible(handle, true);
  }
  App().Ui().BringToFront(handle);
}

void Form::Hide() {
  if (!visible_) return;
  visible_ = false;
  // A form whose window was never made is not given one just to hide it.
  if (HandleAllocated()) App().Ui().SetVisible(Handle(), false);
}

void Form::Close() {
  Application& application = App();
  if (application.MainForm() == this)
    application.Terminate();
  else
    Hide();
}

bool Form::HandleMessage(Message& message) {
  if (message.Msg == kWmClose) {
    Close();
    message.Result = 0;
    return true;
  }
  return WinControl::HandleMessage(message);
}

Button::Button(Component* owner) : WinControl(owner) {}

WindowParams Button::CreateParams() const {
  WindowParams params = WinControl::CreateParams();
  params.Kind = WindowKind::PushButton;
  return params;
}

void Button::Click() {
  if (OnClick) OnClick(this);
}

void Button::CommandNotify(int code) {
  constexpr int kClicked = 0;  // BN_CLICKED
  if (code == kClicked) Click();
}

}  // namespace tapesto
