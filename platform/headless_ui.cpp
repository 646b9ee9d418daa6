/*
 * Plays the window system in memory: windows are map entries keyed by a counter, messages wait in
 * one queue, and time moves when Elapse is called. Messages and timer ticks go through the
 * application's Dispatch when there is one, and directly otherwise. A queue entry without a window
 * is the quit marker, which ends RunLoop or ProcessMessages and leaves later messages queued.
 */
#include "platform/headless_ui.h"

#include "platform/application.h"
#include "platform/controls.h"
#include "platform/timer.h"

namespace tapesto {

namespace {
uintptr_t Key(WindowHandle window) { return reinterpret_cast<uintptr_t>(window); }
}  // namespace

WindowHandle HeadlessUi::MakeWindow(const WindowParams& params, WindowHandle parent,
                                    WinControl& control) {
  uintptr_t key = nextWindow_++;
  Window& window = windows_[key];
  window.Params = params;
  window.Parent = parent;
  window.Control = &control;
  return reinterpret_cast<WindowHandle>(key);
}

void HeadlessUi::FreeWindow(WindowHandle window) {
  // The keys are gathered first because the recursive calls erase from windows_, which would upset
  // a loop over it.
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
  if (found != windows_.end()) found->second.Visible = visible;
}

void HeadlessUi::BringToFront(WindowHandle window) {
  auto found = windows_.find(Key(window));
  if (found != windows_.end()) ++found->second.FrontCount;
}

void HeadlessUi::SetText(WindowHandle window, const std::string& text) {
  auto found = windows_.find(Key(window));
  if (found != windows_.end()) found->second.Params.Caption = text;
}

uintptr_t HeadlessUi::StartTimer(Timer& timer, unsigned intervalMs) {
  uintptr_t id = nextTimer_++;
  timers_[id] = {&timer, intervalMs, now_ + intervalMs};
  return id;
}

void HeadlessUi::StopTimer(uintptr_t id) { timers_.erase(id); }

void HeadlessUi::Post(WindowHandle window, unsigned msg, uintptr_t wParam, intptr_t lParam) {
  Posted posted;
  posted.Window = window;
  posted.Msg.Msg = msg;
  posted.Msg.WParam = wParam;
  posted.Msg.LParam = lParam;
  queue_.push_back(posted);
}

void HeadlessUi::PostQuit() { queue_.push_back(Posted{}); }

bool HeadlessUi::QuitPending() const {
  for (const Posted& posted : queue_)
    if (!posted.Window) return true;
  return false;
}

// The queue must not be empty; both callers test that first. False means that the quit marker was
// taken; a message for an unknown window is dropped and still gives true.
bool HeadlessUi::DispatchOne() {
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
  auto deliver = [control, &message] { control->HandleMessage(message); };
  if (application_)
    application_->Dispatch(deliver);
  else
    deliver();
  return true;
}

void HeadlessUi::RunLoop() {
  quitTaken_ = false;
  while (!queue_.empty())
    if (!DispatchOne()) return;
}

bool HeadlessUi::ProcessMessages() {
  while (!queue_.empty())
    if (!DispatchOne()) return false;
  return true;
}

// Example: with a 100 ms timer started at 0, Elapse(250) ticks at 100 and 200, then leaves now_ at
// 250 and the timer due at 300. The queue is emptied before each tick, so what one tick posts is
// handled before the next.
void HeadlessUi::Elapse(uint64_t ms) {
  const uint64_t end = now_ + ms;
  for (;;) {
    ProcessMessages();
    uintptr_t next = 0;
    // One past the end, so that a timer due exactly at the end still ticks; next stays 0 when none
    // is due.
    uint64_t due = end + 1;
    for (const auto& [id, entry] : timers_)
      if (entry.Due < due) {
        due = entry.Due;
        next = id;
      }
    if (!next) break;
    now_ = due;
    TimerEntry& entry = timers_[next];
    // The due time is moved on and the owner copied before the tick, because a tick may stop its
    // timer and so erase this entry.
    entry.Due += entry.Interval;
    Timer* timer = entry.Owner;
    if (application_)
      application_->Dispatch([timer] { timer->Tick(); });
    else
      timer->Tick();
  }
  now_ = end;
}

void HeadlessUi::ShowErrorBox(const std::string& caption, const std::string& text) {
  errorBoxes.push_back({caption, text});
}

const HeadlessUi::Window* HeadlessUi::Find(WindowHandle window) const {
  auto found = windows_.find(Key(window));
  return found == windows_.end() ? nullptr : &found->second;
}

}  // namespace tapesto
