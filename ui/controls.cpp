/*
 * Controls keep their properties in fields and get a window when Handle is first called:
 * CreateParams, extended by each derived class, packs the fields for the backend, and the
 * children's windows follow. While a window exists, text, check mark and chosen item are read back
 * from it and cached; without one, the fields answer. A handle_ must be null once its window is
 * gone, so freeing a window also clears the handles below it. Notices from the window system
 * arrive through HandleMessage and CommandNotify, and the form turns keys and activation into
 * focus moves, clicks and closing.
 */
#include "ui/controls.h"

#include <algorithm>
#include <utility>

#include "base/errors.h"
#include "ui/application.h"

namespace tapesto {

namespace {

// Holds a flag up for the life of a scope, an escaping error included.
class FlagUp {
 public:
  explicit FlagUp(bool& flag) : flag_(flag) { flag_ = true; }
  // Lowers the flag instead of restoring its earlier value, so two of these on one flag must not
  // be nested: the inner would lower it for the outer.
  ~FlagUp() { flag_ = false; }
  FlagUp(const FlagUp&) = delete;
  FlagUp& operator=(const FlagUp&) = delete;

 private:
  bool& flag_;
};

}  // namespace

WinControl::WinControl(Component* owner) : Component(owner) {}

WinControl::~WinControl() {
  // Owned components go while this window still exists.
  DestroyComponents();
  // The window system destroys child windows, theirs too, with their parent.
  ForgetChildHandles();
  // Children with another owner outlive this control; with parent_ cut, their destructors do not
  // reach into the freed children_ list.
  for (WinControl* child : children_) child->parent_ = nullptr;
  children_.clear();
  // children_ is empty by now, so the ForgetChildHandles inside finds nothing; that is why it was
  // called above.
  DestroyHandle();
  if (parent_) {
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
}

Application& WinControl::App() const { return Application::Running(); }

void WinControl::SetParent(WinControl* parent) {
  if (parent == parent_) return;
  // A window is not moved to the new parent: it is freed here, and the next Handle call makes one
  // there.
  DestroyHandle();
  if (parent_) {
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
}

// The walk starts at the control itself, so a form answers with itself.
Form* WinControl::ParentForm() {
  for (WinControl* control = this; control; control = control->parent_)
    if (auto* form = dynamic_cast<Form*>(control)) return form;
  return nullptr;
}

std::vector<WinControl*> WinControl::TabList() const {
  std::vector<WinControl*> list;
  for (WinControl* child : children_)
    if (child->TabStop && child->Enabled) list.push_back(child);
  // As unsigned, -1 becomes the largest value and sorts last: orders 2, -1, 0 come out as 0, 2,
  // -1. The stable sort leaves equal orders as they stand in children_.
  std::stable_sort(list.begin(), list.end(), [](const WinControl* a, const WinControl* b) {
    return static_cast<unsigned>(a->tabOrder_) < static_cast<unsigned>(b->tabOrder_);
  });
  return list;
}

std::vector<WinControl*> WinControl::CreationOrder() const {
  std::vector<WinControl*> order = TabList();
  // The exact opposite of TabList's condition, so each child is in the result once.
  for (WinControl* child : children_)
    if (!child->TabStop || !child->Enabled) order.push_back(child);
  return order;
}

WindowHandle WinControl::Handle() {
  if (handle_) return handle_;
  WindowHandle parentHandle = parent_ ? parent_->Handle() : nullptr;
  // Making the parent's window makes this one too.
  if (handle_) return handle_;
  handle_ = App().Ui().MakeWindow(CreateParams(), parentHandle, *this);
  // Runs after handle_ is set: each child asks its parent for a handle, and would otherwise start
  // making this window again.
  for (WinControl* child : CreationOrder()) child->Handle();
  return handle_;
}

void WinControl::DestroyHandle() {
  if (!handle_) return;
  WindowHandle handle = handle_;
  // Cleared before the backend call, so code that runs while the window is being destroyed already
  // finds no handle.
  handle_ = nullptr;
  ForgetChildHandles();
  // Destructors come through here, so a missing application is passed over; App() would throw.
  if (Application* application = Application::Current()) application->Ui().FreeWindow(handle);
}

void WinControl::ForgetChildHandles() {
  for (WinControl* child : children_) {
    child->handle_ = nullptr;
    child->ForgetChildHandles();
  }
}

void WinControl::SetCaption(const std::string& caption) {
  caption_ = caption;
  if (handle_) App().Ui().SetText(handle_, caption_);
}

std::string WinControl::Text() {
  // The user may have typed since the last call. The cached copy also serves as the caption when a
  // window is made again.
  if (handle_) caption_ = App().Ui().GetText(handle_);
  return caption_;
}

void WinControl::SetBounds(int left, int top, int width, int height) {
  // Only stored: a window already made keeps its place, and the next one made takes these values.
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
  params.TabStop = TabStop;
  params.Enabled = Enabled;
  // With a height of its own, a control still takes the font name of the nearest form above it.
  // Zero leaves both font fields as WindowParams has them.
  if (FontHeight) {
    for (const WinControl* control = this; control; control = control->parent_)
      if (const auto* form = dynamic_cast<const Form*>(control)) {
        params.FontName = form->FontName;
        break;
      }
    params.FontHeight = FontHeight;
  }
  return params;
}

Form::Form(Component* owner) : WinControl(owner) {}

WindowParams Form::CreateParams() const {
  WindowParams params = WinControl::CreateParams();
  params.Kind = WindowKind::Form;
  params.TabStop = false;
  // These replace the width and height given to SetBounds; only left and top of those count for a
  // form.
  params.Width = ClientWidth;
  params.Height = ClientHeight;
  params.Centered = Centered;
  params.MinimizeBox = MinimizeBox;
  params.MaximizeBox = MaximizeBox;
  params.FontName = FontName;
  params.FontHeight = FontHeight;
  return params;
}

void Form::LoadComponent(Component* component) { component->Loaded(); }

void Form::AfterConstruction() {
  ForEachComponent([this](Component* component) { LoadComponent(component); });
  // Through Dispatch, so an error in the handler ends in the error box and the form stays; one
  // from a Loaded call above is not caught here.
  if (OnCreate) App().Dispatch([this] { OnCreate(this); });
}

void Form::Show() {
  WindowHandle handle = Handle();
  if (!visible_) {
    // Set before the event, so a Show call inside OnShow does not run it again. The window appears
    // only after the handler has finished with it.
    visible_ = true;
    if (OnShow) OnShow(this);
    App().Ui().SetVisible(handle, true);
  }
  App().Ui().BringToFront(handle);
}

void Form::Hide() {
  if (!visible_) return;
  visible_ = false;
  if (HandleAllocated()) App().Ui().SetVisible(Handle(), false);
}

// The main form only posts the quit request and is not hidden here; another form is hidden, not
// freed, and can be shown again.
void Form::Close() {
  Application& application = App();
  if (application.MainForm() == this)
    application.Terminate();
  else
    Hide();
}

WinControl* Form::FocusedControl() {
  if (!HandleAllocated()) return nullptr;
  WindowHandle focused = App().Ui().Focused();
  if (!focused) return nullptr;
  // Every control of the form, nested ones included.
  std::vector<WinControl*> pending{this};
  while (!pending.empty()) {
    WinControl* control = pending.back();
    pending.pop_back();
    // HandleAllocated is asked first because Handle would make a missing window just to compare
    // it. Focus on the form's own window counts as none.
    if (control != this && control->HandleAllocated() && control->Handle() == focused)
      return control;
    pending.insert(pending.end(), control->Children().begin(), control->Children().end());
  }
  return nullptr;
}

void Form::SelectNext(bool forward) {
  std::vector<WinControl*> list = TabList();
  if (list.empty()) return;
  // The list holds direct children only, so a null or nested focus gives list.end() and the move
  // starts at one end. With three stops, back from 0 is (0 + 3 - 1) % 3 = 2 and forward from 2 is
  // 3 % 3 = 0.
  auto current = std::find(list.begin(), list.end(), FocusedControl());
  size_t next;
  if (current == list.end())
    next = forward ? 0 : list.size() - 1;
  else if (forward)
    next = (static_cast<size_t>(current - list.begin()) + 1) % list.size();
  else
    next = (static_cast<size_t>(current - list.begin()) + list.size() - 1) % list.size();
  App().Ui().SetFocus(list[next]->Handle());
}

bool Form::DialogKey(unsigned key, bool shift) {
  switch (key) {
    case kVkTab:
      SelectNext(!shift);
      return true;
    case kVkReturn: {
      // A focused button wins over the one marked Default, in step with the look that
      // ButtonFocusChanged gives.
      if (auto* focused = dynamic_cast<Button*>(FocusedControl())) {
        focused->Click();
        return true;
      }
      for (Component* component : Components())
        if (auto* button = dynamic_cast<Button*>(component); button && button->Default) {
          // Returns straight after the click: the handler may make or free components, which
          // changes the list being walked.
          button->Click();
          return true;
        }
      return false;
    }
    case kVkEscape:
      for (Component* component : Components())
        if (auto* button = dynamic_cast<Button*>(component); button && button->Cancel) {
          button->Click();
          return true;
        }
      return false;
    default:
      return false;
  }
}

void Form::ButtonFocusChanged(Button* focused) {
  for (Component* component : Components()) {
    auto* button = dynamic_cast<Button*>(component);
    if (!button || !button->HandleAllocated()) continue;
    // A focused button alone wears the default look; with null it goes back to the buttons marked
    // Default.
    App().Ui().SetDefaultLook(button->Handle(), focused ? button == focused : button->Default);
  }
}

bool Form::HandleMessage(Message& message) {
  // Answered here because the system's own handling of a close would destroy the window.
  if (message.Msg == kWmClose) {
    Close();
    message.Result = 0;
    return true;
  }
  if (message.Msg == kWmActivate) {
    // The low word is zero when the window loses activation. The high word tells whether it is
    // minimized and must be masked off: 0x10000 is a loss too.
    if ((message.WParam & 0xFFFF) == 0) {
      // Kept for the next activation, as a dialog does.
      activeControl_ = FocusedControl();
      return false;
    }
    WinControl* target = activeControl_;
    if (!target) {
      std::vector<WinControl*> list = TabList();
      if (!list.empty()) target = list.front();
    }
    if (!target) return false;
    App().Ui().SetFocus(target->Handle());
    message.Result = 0;
    return true;
  }
  return WinControl::HandleMessage(message);
}

void Form::Notification(Component* component, Operation operation) {
  WinControl::Notification(component, operation);
  // Without this the next activation would use a freed control.
  if (operation == Operation::opRemove && component == activeControl_) activeControl_ = nullptr;
}

bool RouteDialogKey(WinControl* control, unsigned key, bool shift) {
  Form* form = control ? control->ParentForm() : nullptr;
  return form && form->Visible() && form->DialogKey(key, shift);
}

Button::Button(Component* owner) : WinControl(owner) { TabStop = true; }

WindowParams Button::CreateParams() const {
  WindowParams params = WinControl::CreateParams();
  params.Kind = WindowKind::PushButton;
  params.DefaultButton = Default;
  return params;
}

void Button::Click() {
  if (OnClick) OnClick(this);
}

void Button::CommandNotify(int code) {
  switch (code) {
    case kBnClicked:
      Click();
      break;
    case kBnSetFocus:
    case kBnKillFocus:
      // A lost focus passes null, which brings back the look of the default button.
      if (Form* form = ParentForm()) form->ButtonFocusChanged(code == kBnSetFocus ? this : nullptr);
      break;
    default:
      break;
  }
}

BitBtn::BitBtn(Component* owner) : Button(owner) {}

WindowParams BitBtn::CreateParams() const {
  WindowParams params = Button::CreateParams();
  // Kind stays PushButton, as Button set it; only the glyph is added.
  params.ButtonGlyph = ButtonGlyph;
  return params;
}

Edit::Edit(Component* owner) : WinControl(owner) { TabStop = true; }

WindowParams Edit::CreateParams() const {
  WindowParams params = WinControl::CreateParams();
  params.Kind = WindowKind::Edit;
  return params;
}

CheckBox::CheckBox(Component* owner) : WinControl(owner) { TabStop = true; }

bool CheckBox::Checked() {
  if (HandleAllocated()) checked_ = App().Ui().GetChecked(Handle());
  return checked_;
}

void CheckBox::SetChecked(bool checked) {
  checked_ = checked;
  if (HandleAllocated()) App().Ui().SetChecked(Handle(), checked);
}

WindowParams CheckBox::CreateParams() const {
  WindowParams params = WinControl::CreateParams();
  params.Kind = WindowKind::CheckBox;
  params.Checked = checked_;
  return params;
}

ComboBox::ComboBox(Component* owner) : WinControl(owner) { TabStop = true; }

int ComboBox::IndexOf(const std::string& text) const {
  // The first match counts: in A, B, B the text B gives 1.
  auto found = std::find(Items.begin(), Items.end(), text);
  return found == Items.end() ? -1 : static_cast<int>(found - Items.begin());
}

void ComboBox::SetItems(std::vector<std::string> items) {
  // A typed text stays; a chosen item goes with the list it came from.
  const std::string text = Editable ? Text() : std::string();
  Items = std::move(items);
  itemIndex_ = -1;
  // Up while the program changes the window, so CommandNotify does not pass the resulting notices
  // to OnChange as the user's.
  FlagUp programSets(programSets_);
  if (HandleAllocated()) App().Ui().SetItems(Handle(), Items);
  // A list-only box shows its chosen item, none now.
  if (Editable || !HandleAllocated()) WinControl::SetCaption(text);
}

int ComboBox::ItemIndex() {
  if (!HandleAllocated()) return itemIndex_;
  // With items 10 and 12, the first marked and 11 typed, Text() differs from item 0 and the answer
  // is -1.
  int index = App().Ui().GetItemIndex(Handle());
  // The list may keep an item marked while the field shows a text that the user typed.
  if (Editable && index >= 0 &&
      (index >= static_cast<int>(Items.size()) || Text() != Items[static_cast<size_t>(index)]))
    index = -1;
  return itemIndex_ = index;
}

void ComboBox::SetItemIndex(int index) {
  // Every index outside the list means no choice: with three items, both 3 and -2 become -1.
  if (index < 0 || index >= static_cast<int>(Items.size())) index = -1;
  itemIndex_ = index;
  FlagUp programSets(programSets_);
  if (HandleAllocated())
    App().Ui().SetItemIndex(Handle(), index);  // the window shows the item's text itself
  else
    WinControl::SetCaption(index >= 0 ? Items[static_cast<size_t>(index)] : std::string());
}

void ComboBox::SetCaption(const std::string& caption) {
  if (!Editable) {
    // A list-only box cannot show a text that is not in its list: IndexOf gives -1, which clears
    // the choice.
    SetItemIndex(IndexOf(caption));
    return;
  }
  itemIndex_ = -1;
  FlagUp programSets(programSets_);
  // Before the text, because choosing no item also empties the field of a Windows combo box.
  if (HandleAllocated()) App().Ui().SetItemIndex(Handle(), -1);
  WinControl::SetCaption(caption);
}

void ComboBox::CommandNotify(int code) {
  if (programSets_ || (code != kCbnSelChange && code != kCbnEditChange)) return;
  if (code == kCbnSelChange && Editable) {
    // The system puts the chosen item's text into the field only after this notice; put there
    // now, the handler reads the text that the user is about to see.
    FlagUp programSets(programSets_);
    const int index = App().Ui().GetItemIndex(Handle());
    // Choosing the same item again fills the field.
    if (index >= 0) App().Ui().SetItemIndex(Handle(), index);
  }
  if (OnChange) OnChange(this);
}

WindowParams ComboBox::CreateParams() const {
  WindowParams params = WinControl::CreateParams();
  params.Kind = WindowKind::ComboBox;
  params.Items = Items;
  params.Editable = Editable;
  // The index may date from a longer list: 4 with three items left goes out as -1.
  params.ItemIndex = itemIndex_ < static_cast<int>(Items.size()) ? itemIndex_ : -1;
  return params;
}

Label::Label(Component* owner) : WinControl(owner) {}

WindowParams Label::CreateParams() const {
  WindowParams params = WinControl::CreateParams();
  params.Kind = WindowKind::Label;
  return params;
}

Bevel::Bevel(Component* owner) : WinControl(owner) {}

WindowParams Bevel::CreateParams() const {
  WindowParams params = WinControl::CreateParams();
  // Only the kind differs; place, size and the rest come from the base.
  params.Kind = WindowKind::Bevel;
  return params;
}

}  // namespace tapesto
