#include "tray/task_tray.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "base/errors.h"
#include "base/text.h"
#include "ui/application.h"

namespace tapesto {

namespace {

constexpr char kCannotRegister[] = "タスクトレイに登録できません";
constexpr char kNoIcon[] = "アイコンが指定されていません";
constexpr char kNotPositive[] = "0以下は指定できません";
constexpr char kSameID[] = "同じアイコン識別子が有ります";

// The size of the shell's record in its first form, on the 32-bit system it was made for.
constexpr uint32_t kNotifyDataSize = 88;

// Message numbers of the mouse that the shell passes as a notification's lParam.
constexpr intptr_t kWmMouseMove = 0x200;
constexpr intptr_t kWmLButtonDown = 0x201;
constexpr intptr_t kWmLButtonUp = 0x202;
constexpr intptr_t kWmLButtonDblClk = 0x203;
constexpr intptr_t kWmRButtonDown = 0x204;
constexpr intptr_t kWmRButtonUp = 0x205;
constexpr intptr_t kWmRButtonDblClk = 0x206;
constexpr intptr_t kWmMButtonDown = 0x207;
constexpr intptr_t kWmMButtonUp = 0x208;

struct Unit {
  std::vector<IconIDEntry> IconIDList;
  TNotifyWindow* SharedNotifyWindow = nullptr;
  bool CallbackBusy = false;
};
Unit unit;

// The first entry with that ID, as every lookup by ID takes it.
IconIDEntry* FindEntry(int32_t id) {
  for (IconIDEntry& entry : unit.IconIDList)
    if (entry.ID == id) return &entry;
  return nullptr;
}

std::vector<IconIDEntry>::iterator OwnEntry(const TTaskTray* tray) {
  return std::find_if(unit.IconIDList.begin(), unit.IconIDList.end(),
                      [tray](const IconIDEntry& entry) { return entry.Component == tray; });
}

// One more than the last entry's ID; when an entry holds that already (an ID was changed
// since), the next one upward that none holds.
int32_t NextIconID() {
  constexpr int64_t kMax = std::numeric_limits<int32_t>::max();
  int64_t id = unit.IconIDList.empty() ? 1 : int64_t{unit.IconIDList.back().ID} + 1;
  for (;; ++id) {
    if (id > kMax) id = 1;
    if (!FindEntry(static_cast<int32_t>(id))) return static_cast<int32_t>(id);
  }
}

// Clears the flag on every way out of a dispatch.
class BusyScope {
 public:
  BusyScope() { unit.CallbackBusy = true; }
  ~BusyScope() { unit.CallbackBusy = false; }
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;
};

}  // namespace

const std::vector<IconIDEntry>& IconIDList() { return unit.IconIDList; }
TNotifyWindow* SharedNotifyWindow() { return unit.SharedNotifyWindow; }
bool CallbackBusy() { return unit.CallbackBusy; }

std::string TipInRecord(const std::string& tip) {
  return tip.substr(0, WholeCharactersLength(tip, kTipCharacters));
}

std::string InfoInRecord(const std::string& text) {
  return text.substr(0, WholeCharactersLength(text, kInfoCharacters));
}

std::string InfoTitleInRecord(const std::string& title) {
  return title.substr(0, WholeCharactersLength(title, kInfoTitleCharacters));
}

TNotifyWindow::TNotifyWindow(Component* owner, ITrayShell& shell)
    : WinControl(owner), shell_(shell) {}

TNotifyWindow::~TNotifyWindow() {
  if (unit.SharedNotifyWindow != this) return;
  unit.SharedNotifyWindow = nullptr;
  // No component may go on naming a window that is gone.
  for (const IconIDEntry& entry : unit.IconIDList) entry.Component->NotifyWindowGone();
}

WindowParams TNotifyWindow::CreateParams() const {
  WindowParams params = WinControl::CreateParams();
  params.Kind = WindowKind::Plain;
  return params;
}

bool TNotifyWindow::HandleMessage(Message& message) {
  if (message.Msg != kTrayCallbackMessage) return WinControl::HandleMessage(message);
  TrayCallback(message);
  return true;
}

void TNotifyWindow::TrayCallback(const Message& message) {
  // Where the cursor is now, not where it was when the button was pressed.
  const ScreenPoint cursor = shell_.CursorPos();
  const int32_t id = static_cast<int32_t>(static_cast<uint32_t>(message.WParam));
  IconIDEntry* entry = FindEntry(id);
  if (!entry) return;
  if (unit.CallbackBusy) return;  // dropped, not deferred
  BusyScope busy;
  TTaskTray* tray = entry->Component;
  const int32_t x = cursor.X, y = cursor.Y;
  using enum TMouseButton;
  using enum TShiftFlag;
  switch (message.LParam) {
    case kWmMouseMove:
      tray->MouseMove(x, y);
      break;
    case kWmLButtonDown:
      tray->MouseDown(mbLeft, {ssLeft}, x, y);
      break;
    case kWmLButtonUp:
      tray->MouseUp(mbLeft, {ssLeft}, x, y);
      break;
    case kWmLButtonDblClk:
      tray->DblClick(mbLeft);
      break;
    case kWmRButtonDown:
      tray->MouseDown(mbRight, {ssRight}, x, y);
      break;
    case kWmRButtonUp:
      tray->MouseUp(mbRight, {ssRight}, x, y);
      break;
    case kWmRButtonDblClk:
      tray->DblClick(mbRight);
      break;
    case kWmMButtonDown:
      tray->MouseDown(mbMiddle, {ssMiddle}, x, y);
      break;
    case kWmMButtonUp:
      tray->MouseUp(mbMiddle, {ssMiddle}, x, y);
      break;
    case kBalloonUserClick:
      tray->BalloonClick();
      break;
    default:
      break;
  }
}

TTaskTray::TTaskTray(Component* owner, ITrayShell& shell)
    : Component(owner), shell_(shell), icon_(std::make_unique<TIcon>()) {
  iconID_ = NextIconID();
  unit.IconIDList.push_back({iconID_, this});
  icon_->OnChange = [this](TIcon* sender) { IconChanged(sender); };
}

TTaskTray::~TTaskTray() {
  RemoveIcon();
  unit.IconIDList.erase(OwnEntry(this));
}

void TTaskTray::SetTipString(const std::string& tip) {
  if (tip == tipString_) return;
  tipString_ = tip;
  UpdateIcon();
}

void TTaskTray::SetIcon(TIcon* icon) {
  if (icon == icon_.get()) return;
  if (icon) {
    icon_->Assign(icon);
    UpdateIcon();
  } else {
    icon_->Clear();
    RemoveIcon();
  }
}

void TTaskTray::SetIconID(int32_t id) {
  if (id <= 0) throw EInvalidOperation(kNotPositive);
  if (id == iconID_) return;
  if (FindEntry(id)) throw EInvalidOperation(kSameID);
  if (registered_) {
    RemoveIcon();
    registered_ = true;
  }
  OwnEntry(this)->ID = id;  // the entry keeps its place
  iconID_ = id;
  UpdateIcon();
}

void TTaskTray::SetPopupMenuL(TPopupMenu* menu) {
  popupMenuL_ = menu;
  if (menu) menu->FreeNotification(this);
}

void TTaskTray::SetPopupMenuR(TPopupMenu* menu) {
  popupMenuR_ = menu;
  if (menu) menu->FreeNotification(this);
}

void TTaskTray::SetRegistered(bool registered) {
  if (registered == registered_) return;
  if (registered) {
    if (!icon_->Handle()) throw EInvalidOperation(kNoIcon);
    registered_ = true;
    UpdateIcon();
  } else {
    RemoveIcon();
  }
  registered_ = registered;
}

void TTaskTray::UpdateIcon() {
  if (Designing || !registered_) return;
  if (!unit.SharedNotifyWindow) {
    // The window lives as a child of a window control: without one there is no tray.
    auto* owner = dynamic_cast<WinControl*>(Owner());
    if (!owner) throw EInvalidOperation(kCannotRegister);
    auto* window = new TNotifyWindow(owner, shell_);
    window->SetParent(owner);
    unit.SharedNotifyWindow = window;
  }
  if (!addedToTray_) {
    notifyData_.cbSize = kNotifyDataSize;
    notifyData_.hWnd = unit.SharedNotifyWindow->Handle();
    notifyData_.uCallbackMessage = kTrayCallbackMessage;
  }
  notifyData_.uID = static_cast<uint32_t>(iconID_);
  notifyData_.uFlags = kNifMessage | kNifIcon | (tipString_.empty() ? 0 : kNifTip);
  notifyData_.hIcon = icon_->Handle();
  notifyData_.szTip = TipInRecord(tipString_);
  bool accepted;
  if (addedToTray_) {
    accepted = shell_.NotifyIcon(kNimModify, notifyData_);
  } else {
    addAsked_ = true;
    // A shell busy at logon may answer an add with a failure that only means it timed out,
    // and show the icon later; another add of it would fail for good. A modify that the
    // shell accepts says the icon is there.
    accepted =
        shell_.NotifyIcon(kNimAdd, notifyData_) || shell_.NotifyIcon(kNimModify, notifyData_);
  }
  if (!accepted) throw EInvalidOperation(kCannotRegister);
  addedToTray_ = true;
}

bool TTaskTray::ShowBalloon(const std::string& title, const std::string& text, uint32_t infoFlags) {
  if (!addedToTray_) return false;
  // The icon's own record stays as it is: later requests pass it as they did.
  NotifyIconData balloon = notifyData_;
  balloon.uFlags = kNifInfo;
  balloon.uTimeout = kBalloonTimeout;
  balloon.szInfoTitle = InfoTitleInRecord(title);
  balloon.szInfo = InfoInRecord(text);
  balloon.dwInfoFlags = infoFlags;
  return shell_.NotifyIcon(kNimModify, balloon);
}

void TTaskTray::SendDelete() {
  // Also after a refused add: the shell may have taken the icon all the same.
  if (addAsked_) shell_.NotifyIcon(kNimDelete, notifyData_);
  addAsked_ = false;
  addedToTray_ = false;
}

void TTaskTray::RemoveIcon() {
  SendDelete();
  registered_ = false;
}

// Still wanted: the next UpdateIcon adds the icon again under a new window.
void TTaskTray::NotifyWindowGone() { SendDelete(); }

void TTaskTray::IconChanged(TIcon*) { UpdateIcon(); }

void TTaskTray::Loaded() {
  if (!Designing) UpdateIcon();
  Component::Loaded();
}

void TTaskTray::Notification(Component* component, Operation operation) {
  Component::Notification(component, operation);
  if (operation != Operation::opRemove) return;
  // Compared as components: the menu's own part is already gone when this comes.
  if (component == popupMenuL_) popupMenuL_ = nullptr;
  if (component == popupMenuR_) popupMenuR_ = nullptr;
}

void TTaskTray::DblClick(TMouseButton button) {
  if (OnDblClick) OnDblClick(this, button);
}

void TTaskTray::MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
  if (auto* form = dynamic_cast<Form*>(Owner())) {
    shell_.SetForegroundWindow(form->Handle());
    if (Application* application = Application::Current()) application->ProcessMessages();
  }
  if (OnMouseDown) OnMouseDown(this, button, shift, x, y);
  // Read after the event, which may have changed them.
  if (button == TMouseButton::mbLeft && popupMenuL_) popupMenuL_->Popup(x, y);
  if (button == TMouseButton::mbRight && popupMenuR_) popupMenuR_->Popup(x, y);
}

void TTaskTray::MouseMove(int32_t x, int32_t y) {
  if (OnMouseMove) OnMouseMove(this, TShiftState{}, x, y);
}

void TTaskTray::MouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
  if (OnMouseUp) OnMouseUp(this, button, shift, x, y);
}

void TTaskTray::BalloonClick() {
  if (OnBalloonClick) OnBalloonClick(this);
}

}  // namespace tapesto
