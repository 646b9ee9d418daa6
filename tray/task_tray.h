// The tray icon component: one icon with a tip in the notification area of the taskbar,
// kept up to date as its properties change, and the shell's mouse notifications for it
// turned into events and popup menus.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/tray_shell.h"
#include "ui/components.h"
#include "ui/controls.h"
#include "ui/icon.h"
#include "ui/menus.h"
#include "ui/mouse_events.h"

namespace tapesto {

// The message that the shell posts for every component's icon: WM_USER + 102.
constexpr unsigned kTrayCallbackMessage = 1126;
// Its lParam when the user clicked the icon's balloon (NIN_BALLOONUSERCLICK, WM_USER + 5).
constexpr intptr_t kBalloonUserClick = 0x405;

class TTaskTray;

// The hidden window to which the shell sends the notifications of every component's icon.
class TNotifyWindow : public WinControl {
 public:
  TNotifyWindow(Component* owner, ITrayShell& shell);
  ~TNotifyWindow() override;

  bool HandleMessage(Message& message) override;

 protected:
  WindowParams CreateParams() const override;

 private:
  void TrayCallback(const Message& message);

  ITrayShell& shell_;
};

class TTaskTray : public Component {
 public:
  TTaskTray(Component* owner, ITrayShell& shell);
  ~TTaskTray() override;

  const std::string& TipString() const { return tipString_; }
  void SetTipString(const std::string& tip);
  // The component's own icon: writing copies into it and never replaces it.
  TIcon* Icon() const { return icon_.get(); }
  void SetIcon(TIcon* icon);
  int32_t IconID() const { return iconID_; }
  void SetIconID(int32_t id);
  TPopupMenu* PopupMenuL() const { return popupMenuL_; }
  void SetPopupMenuL(TPopupMenu* menu);
  TPopupMenu* PopupMenuR() const { return popupMenuR_; }
  void SetPopupMenuR(TPopupMenu* menu);
  bool Registered() const { return registered_; }
  void SetRegistered(bool registered);
  bool AddedToTray() const { return addedToTray_; }
  const NotifyIconData& NotifyData() const { return notifyData_; }

  TButtonDblClick OnDblClick;
  TMouseMoveEvent OnMouseMove;
  TMouseEvent OnMouseDown;
  TMouseEvent OnMouseUp;
  // The user clicked the icon's balloon.
  NotifyEvent OnBalloonClick;

  // A balloon from the icon (a notification on Windows 10 and later): a title and a text,
  // with the icon of infoFlags (kNiifInfo, kNiifWarning) beside the title. One request,
  // which changes nothing of the icon itself. False when the icon is not in the tray or the
  // shell refused the balloon; the component's state is the same either way.
  bool ShowBalloon(const std::string& title, const std::string& text, uint32_t infoFlags);

  void Loaded() override;
  void Notification(Component* component, Operation operation) override;

  // Takes the icon out of the tray.
  virtual void RemoveIcon();
  // Puts the icon into the tray, or brings its entry up to date.
  virtual void UpdateIcon();
  void IconChanged(TIcon* sender);

 protected:
  virtual void DblClick(TMouseButton button);
  virtual void MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y);
  virtual void MouseMove(int32_t x, int32_t y);
  virtual void MouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y);
  virtual void BalloonClick();

 private:
  friend class TNotifyWindow;
  // The shared notify window is going: the icon leaves the tray while its window exists.
  void NotifyWindowGone();
  // The delete request, when an add request may have put the icon into the tray.
  void SendDelete();

  ITrayShell& shell_;
  std::string tipString_;
  std::unique_ptr<TIcon> icon_;
  int32_t iconID_ = 0;
  TPopupMenu* popupMenuL_ = nullptr;
  TPopupMenu* popupMenuR_ = nullptr;
  NotifyIconData notifyData_;
  bool registered_ = false;
  bool addedToTray_ = false;
  // An add request went out since the last delete, whatever the shell answered: a busy
  // shell may time out and still show the icon.
  bool addAsked_ = false;
};

// The state that every component of the process shares.
struct IconIDEntry {
  int32_t ID = 0;
  TTaskTray* Component = nullptr;
};
// The entries in the order in which their components were made.
const std::vector<IconIDEntry>& IconIDList();
// Made by the first UpdateIcon that gets past its first step; null before.
TNotifyWindow* SharedNotifyWindow();
// Set while one shell notification is being dispatched.
bool CallbackBusy();

// The tip as the record holds it: at most 63 characters (UTF-16 units, as the record's 64
// with the zero), never half of one.
inline constexpr size_t kTipCharacters = 63;
std::string TipInRecord(const std::string& tip);
// A balloon's text and title as the record holds them: at most 255 and 63 characters.
inline constexpr size_t kInfoCharacters = 255;
inline constexpr size_t kInfoTitleCharacters = 63;
std::string InfoInRecord(const std::string& text);
std::string InfoTitleInRecord(const std::string& title);
// How long a balloon stays, where the system lets the program say (Windows XP).
inline constexpr uint32_t kBalloonTimeout = 20000;

}  // namespace tapesto
