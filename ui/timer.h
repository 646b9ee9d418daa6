// A periodic timer on the user-interface thread.
#pragma once

#include <cstdint>

#include "ui/components.h"

namespace tapesto {

class Timer : public Component {
 public:
  explicit Timer(Component* owner);
  ~Timer() override;

  // Each change restarts the count.
  unsigned Interval() const { return interval_; }
  void SetInterval(unsigned interval);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // The timer runs only while a handler is set.
  void SetOnTimer(NotifyEvent handler);

  // One tick: runs OnTimer. Called by the backend inside its dispatch.
  void Tick();

 private:
  void UpdateTimer();

  unsigned interval_ = 1000;
  bool enabled_ = true;
  NotifyEvent onTimer_;
  uintptr_t id_ = 0;
};

}  // namespace tapesto
