/*
 * Plays the window system in memory: a window is a map entry whose key is its handle, and its
 * text, check mark and list live in the entry's Params. Calls from the program change that state
 * silently, while simulated user actions may also notify the control. Messages reach a control at
 * once through Send, or wait in a queue that ProcessMessages drains between rounds of due alarms.
 * Timers tick only while Elapse moves now_ forward. Handlers can destroy windows or start alarms,
 * so entries are looked up again or left alone after a delivery.
 */
#include "ui/headless_ui.h"

#include <algorithm>
#include <set>

#include "ui/alarm.h"
#include "ui/application.h"
#include "ui/controls.h"
#include "ui/timer.h"

namespace tapesto {

namespace {
uintptr_t Key(WindowHandle window) { return reinterpret_cast<uintptr_t>(window); }
}  // namespace

WindowHandle HeadlessUi::MakeWindow(const WindowParams& params, WindowHandle parent,
                                    WinControl& control) {
  // Handles come from a rising counter, so one kept after its window is freed finds nothing in
  // later lookups. The control is only pointed to, not owned.
  uintptr_t key = nextWindow_++;
  Window& window = windows_[key];
  window.Params = params;
  window.Parent = parent;
  window.Control = &control;
  return reinterpret_cast<WindowHandle>(key);
}

void HeadlessUi::FreeWindow(WindowHandle window) {
  if (active_ == window) active_ = nullptr;
  if (focused_ == window) focused_ = nullptr;
  // The children are listed first because each recursive call erases from windows_, which would
  // upset a loop still walking it. Grandchildren go the same way.
  std::vector<uintptr_t> children;
  for (const auto& [key, child] : windows_)
    if (child.Parent == window) children.push_back(key);
  for (uintptr_t child : children) FreeWindow(reinterpret_cast<WindowHandle>(child));
  windows_.erase(Key(window));
  // Messages for a window that is gone are never delivered.
  std::erase_if(queue_, [window](const Posted& posted) { return posted.Window == window; });
}

void HeadlessUi::SetVisible(WindowHandle window, bool visible) {
  auto found = windows_.find(Key(window));
  if (found == windows_.end()) return;
  found->second.Visible = visible;
  if (!visible && active_ == window) {
    // Hiding the active window deactivates it and takes the focus away.
    Send(window, kWmActivate, 0);
    // Cleared only after the message, so its handler can still see which control had the focus.
    active_ = nullptr;
    focused_ = nullptr;
  }
}

void HeadlessUi::BringToFront(WindowHandle window) {
  auto found = windows_.find(Key(window));
  if (found == windows_.end()) return;
  ++found->second.FrontCount;
  // A window already active is counted as brought forward but gets no second activation message.
  if (active_ == window) return;
  if (active_) Send(active_, kWmActivate, 0);
  active_ = window;
  focused_ = window;
  // Sent last: the focus is on the window itself by now, and the handler may move it to a child
  // without being overwritten.
  Send(window, kWmActivate, 1);
}

std::string HeadlessUi::GetText(WindowHandle window) {
  auto found = windows_.find(Key(window));
  return found == windows_.end() ? std::string() : found->second.Params.Caption;
}

bool HeadlessUi::GetChecked(WindowHandle window) {
  auto found = windows_.find(Key(window));
  return found != windows_.end() && found->second.Params.Checked;
}

void HeadlessUi::SetChecked(WindowHandle window, bool checked) {
  auto found = windows_.find(Key(window));
  if (found != windows_.end()) found->second.Params.Checked = checked;
}

int HeadlessUi::GetItemIndex(WindowHandle window) {
  auto found = windows_.find(Key(window));
  return found == windows_.end() ? -1 : found->second.Params.ItemIndex;
}

// Keeps the index and the shown text in step. With three items, index 3 is out of range and
// becomes -1 with an empty text. No notice is raised here; PickItem adds it for a user's choice.
void HeadlessUi::SetItemIndex(WindowHandle window, int index) {
  auto found = windows_.find(Key(window));
  if (found == windows_.end()) return;
  WindowParams& params = found->second.Params;
  if (index < 0 || index >= static_cast<int>(params.Items.size())) index = -1;
  params.ItemIndex = index;
  params.Caption = index >= 0 ? params.Items[static_cast<size_t>(index)] : std::string();
}

void HeadlessUi::SetItems(WindowHandle window, const std::vector<std::string>& items) {
  auto found = windows_.find(Key(window));
  if (found == windows_.end()) return;
  found->second.Params.Items = items;
  // The old index means nothing in the new list, so the choice and the text are both dropped.
  SetItemIndex(window, -1);
}

void HeadlessUi::SetFocus(WindowHandle window) {
  if (windows_.count(Key(window))) focused_ = window;
}

void HeadlessUi::SetDefaultLook(WindowHandle window, bool isDefault) {
  auto found = windows_.find(Key(window));
  if (found != windows_.end()) found->second.DefaultLook = isDefault;
}

// Records the request as asked, then uses up one prepared answer. No answer left, or one without a
// file name, counts as cancelled and leaves params untouched; a FilterIndex of 0 keeps the
// caller's filter.
bool HeadlessUi::RunOpenDialog(OpenDialogParams& params) {
  openDialogs.push_back(params);
  if (openDialogAnswers.empty()) return false;
  OpenDialogAnswer answer = openDialogAnswers.front();
  openDialogAnswers.pop_front();
  if (!answer.FileName) return false;
  params.FileName = *answer.FileName;
  if (answer.FilterIndex) params.FilterIndex = answer.FilterIndex;
  return true;
}

void HeadlessUi::Type(WindowHandle window, const std::string& text) {
  auto found = windows_.find(Key(window));
  if (found == windows_.end()) return;
  WindowParams& params = found->second.Params;
  if (params.Kind != WindowKind::ComboBox) {
    params.Caption = text;
    return;
  }
  // A combo box takes typing only in its edit field, and tells its parent of the edit.
  if (!params.Editable || !TakesInput(window)) return;
  params.Caption = text;
  // Typed text is no choice from the list, even when it equals an item.
  params.ItemIndex = -1;
  WinControl* control = found->second.Control;
  Deliver([control] { control->CommandNotify(kCbnEditChange); });
}

void HeadlessUi::ClickCheckBox(WindowHandle window) {
  auto found = windows_.find(Key(window));
  if (found != windows_.end() && found->second.Params.Enabled && TakesInput(window))
    found->second.Params.Checked = !found->second.Params.Checked;
}

void HeadlessUi::PickItem(WindowHandle window, int index) {
  auto found = windows_.find(Key(window));
  if (found == windows_.end() || !TakesInput(window)) return;
  if (index < 0 || index >= static_cast<int>(found->second.Params.Items.size())) return;
  SetItemIndex(window, index);
  WinControl* control = found->second.Control;
  Deliver([control] { control->CommandNotify(kCbnSelChange); });
}

void HeadlessUi::ClickButton(WindowHandle window) {
  auto found = windows_.find(Key(window));
  if (found == windows_.end() || !TakesInput(window)) return;
  WinControl* control = found->second.Control;
  Deliver([control] { control->CommandNotify(kBnClicked); });
}

bool HeadlessUi::PressKey(unsigned key, bool shift) {
  // Keys go to the focused window, or to the active one when nothing has the focus.
  WindowHandle target = focused_ ? focused_ : active_;
  auto found = windows_.find(Key(target));
  if (found == windows_.end() || !TakesInput(target)) return false;
  WinControl* control = found->second.Control;
  bool handled = false;
  Deliver([&] { handled = RouteDialogKey(control, key, shift); });
  return handled;
}

// Delivers before returning, ahead of anything waiting in the queue; a window that is gone gets
// nothing.
void HeadlessUi::Send(WindowHandle window, unsigned msg, uintptr_t wParam) {
  auto found = windows_.find(Key(window));
  if (found == windows_.end()) return;
  WinControl* control = found->second.Control;
  Message message;
  message.Msg = msg;
  message.WParam = wParam;
  Deliver([control, &message] { control->HandleMessage(message); });
}

void HeadlessUi::Deliver(const std::function<void()>& action) {
  if (application_)
    application_->Dispatch(action);
  else
    action();
}

void HeadlessUi::SetText(WindowHandle window, const std::string& text) {
  auto found = windows_.find(Key(window));
  if (found != windows_.end()) found->second.Params.Caption = text;
}

uintptr_t HeadlessUi::StartTimer(Timer& timer, unsigned intervalMs) {
  uintptr_t id = nextTimer_++;
  // The first tick comes one whole interval from now: at now_ 100 with an interval of 50, at 150.
  // Alarms draw ids from the same counter, so the two kinds never share one.
  timers_[id] = {&timer, intervalMs, now_ + intervalMs};
  return id;
}

void HeadlessUi::StopTimer(uintptr_t id) { timers_.erase(id); }

uintptr_t HeadlessUi::StartAlarm(Alarm& alarm, int64_t utc) {
  uintptr_t id = nextTimer_++;
  // Due is a moment on the clock, not on now_ as for timers.
  alarms_[id] = {&alarm, utc};
  return id;
}

void HeadlessUi::StopAlarm(uintptr_t id) { alarms_.erase(id); }

bool HeadlessUi::FireDueAlarms() {
  if (!clock) return false;
  bool fired = false;
  for (;;) {
    // The clock is read and the map searched afresh on each pass, since the alarm just fired may
    // have moved the one or changed the other.
    const int64_t now = clock->UtcNow();
    auto due = std::find_if(alarms_.begin(), alarms_.end(),
                            [now](const auto& entry) { return entry.second.Due <= now; });
    if (due == alarms_.end()) return fired;
    Alarm* alarm = due->second.Owner;
    // Erased before it fires: an alarm goes off once, and its handler may start it again under a
    // new id.
    alarms_.erase(due);
    fired = true;
    Deliver([alarm] { alarm->Fire(); });
  }
}

bool HeadlessUi::Post(WindowHandle window, unsigned msg, uintptr_t wParam, intptr_t lParam) {
  if (refusePosts) return false;
  Posted posted;
  posted.Window = window;
  posted.Msg.Msg = msg;
  posted.Msg.WParam = wParam;
  posted.Msg.LParam = lParam;
  queue_.push_back(posted);
  return true;
}

// An entry without a window means quit. It queues behind messages already posted, so those are
// delivered first.
void HeadlessUi::PostQuit() { queue_.push_back(Posted{}); }

bool HeadlessUi::QuitPending() const {
  for (const Posted& posted : queue_)
    if (!posted.Window) return true;
  return false;
}

bool HeadlessUi::DispatchOne() {
  // The queue must not be empty here. The entry is taken off before delivery, as the handler may
  // post more or run the queue itself.
  Posted posted = queue_.front();
  queue_.pop_front();
  if (!posted.Window) {
    quitTaken_ = true;
    return false;
  }
  auto found = windows_.find(Key(posted.Window));
  if (found == windows_.end()) return true;
  WinControl* control = found->second.Control;
  Message message = posted.Msg;
  Deliver([control, &message] { control->HandleMessage(message); });
  return true;
}

void HeadlessUi::RunLoop() {
  quitTaken_ = false;
  ProcessMessages();
}

bool HeadlessUi::ProcessMessages() {
  // Alarm handlers may post messages, so the queue is drained again until a round fires no alarm.
  // A quit stops at once and leaves later entries queued.
  do {
    while (!queue_.empty())
      if (!DispatchOne()) return false;
  } while (FireDueAlarms());
  return true;
}

void HeadlessUi::Elapse(uint64_t ms) {
  const uint64_t end = now_ + ms;
  // Alarms whose moment a standing clock did not reach when these milliseconds did.
  std::set<uintptr_t> stood;
  for (;;) {
    ProcessMessages();
    uintptr_t next = 0, nextAlarm = 0;
    // One past the end, so a timer due exactly at the end still ticks. A 400 ms timer started at 0
    // ticks at 400 and 800 during Elapse(1000); its next tick, at 1200, waits.
    uint64_t due = end + 1;
    for (const auto& [id, entry] : timers_)
      if (entry.Due < due) {
        due = entry.Due;
        next = id;
      }
    if (clock) {
      const int64_t utc = clock->UtcNow();
      for (const auto& [id, entry] : alarms_) {
        const int64_t wait = entry.Due - utc;  // above 0: the due ones fired above
        // Only an alarm strictly sooner than the best so far wins, so a timer goes first in a tie.
        // With now_ at 100 and a timer due at 500, a wait of 250 gives 350; a wait of 400 changes
        // nothing.
        if (stood.count(id) || wait >= static_cast<int64_t>(due - now_)) continue;
        due = now_ + static_cast<uint64_t>(wait);
        nextAlarm = id;
      }
    }
    if (nextAlarm) {
      now_ = due;
      // When the clock has not followed now_, the same alarm would be picked forever; marking it
      // lets the loop go on. ProcessMessages still fires it once the clock gets there.
      if (!FireDueAlarms()) stood.insert(nextAlarm);
      continue;
    }
    if (!next) break;
    now_ = due;
    TimerEntry& entry = timers_[next];
    // Counted from the old due time to keep the rhythm, and before the tick, whose handler may
    // stop the timer and erase this entry.
    entry.Due += entry.Interval;
    Timer* timer = entry.Owner;
    if (application_)
      application_->Dispatch([timer] { timer->Tick(); });
    else
      timer->Tick();
  }
  now_ = end;
}

void HeadlessUi::ShowErrorBox(WindowHandle owner, const std::string& caption,
                              const std::string& text) {
  errorBoxes.push_back({caption, text, owner});
  if (!whileErrorBox) return;
  auto found = windows_.find(Key(owner));
  // Only a window this box disabled is enabled again, so a nested box with the same owner leaves
  // it blocked for the outer one.
  const bool disable = found != windows_.end() && found->second.Enabled;
  if (disable) found->second.Enabled = false;
  whileErrorBox(errorBoxes.back());
  // Looked up again because the callback may have destroyed the owner.
  found = windows_.find(Key(owner));
  if (disable && found != windows_.end()) found->second.Enabled = true;
}

// A disabled window blocks all those nested in it. An unknown window passes, so callers look it up
// first.
bool HeadlessUi::TakesInput(WindowHandle window) const {
  for (const Window* w = Find(window); w; w = Find(w->Parent))
    if (!w->Enabled) return false;
  return true;
}

const HeadlessUi::Window* HeadlessUi::Find(WindowHandle window) const {
  auto found = windows_.find(Key(window));
  return found == windows_.end() ? nullptr : &found->second;
}

unsigned HeadlessUi::RegisterMessage(const std::string& name) {
  auto found = registeredMessages_.find(name);
  if (found != registeredMessages_.end()) return found->second;
  // The count of names so far is the offset: the first name gets 0xC000, the second 0xC001, and a
  // repeated name its earlier number.
  const unsigned number = 0xC000 + static_cast<unsigned>(registeredMessages_.size());
  registeredMessages_[name] = number;
  return number;
}

}  // namespace tapesto
