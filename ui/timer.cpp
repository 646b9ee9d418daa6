/*
 * Keeps a backend timer running only while the interval is nonzero, the timer is enabled and a
 * handler is set. UpdateTimer stops the old timer before it starts another, so at most one id is
 * held.
 */
#include "ui/timer.h"

#include "ui/application.h"

namespace tapesto {

Timer::Timer(Component* owner) : Component(owner) {}

Timer::~Timer() {
  if (id_)
    if (Application* application = Application::Current()) application->Ui().StopTimer(id_);
}

void Timer::SetInterval(unsigned interval) {
  if (interval == interval_) return;
  interval_ = interval;
  UpdateTimer();
}

void Timer::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  UpdateTimer();
}

void Timer::SetOnTimer(NotifyEvent handler) {
  onTimer_ = std::move(handler);
  UpdateTimer();
}

void Timer::UpdateTimer() {
  Application* application = Application::Current();
  // Without an application the settings are merely stored; a later change must come through here
  // to start the timer.
  if (!application) return;
  if (id_) application->Ui().StopTimer(id_);
  id_ = 0;
  if (interval_ != 0 && enabled_ && onTimer_) id_ = application->Ui().StartTimer(*this, interval_);
}

void Timer::Tick() {
  if (onTimer_) onTimer_(this);
}

}  // namespace tapesto
