// A wait for a moment of the system's clock, on the user-interface thread.
#pragma once

#include <cstdint>
#include <optional>

#include "ui/components.h"

namespace tapesto {

// Fires once when the system's clock reaches its moment, however it gets there: running
// on, after a sleep, or set forward. A Timer counts time awake instead, so a sleep or a
// changed clock leaves it late.
class Alarm : public Component {
 public:
  explicit Alarm(Component* owner);
  ~Alarm() override;

  // The moment in milliseconds since 1970-01-01 00:00 UTC; one already passed fires at
  // once. It replaces the one set before. Nothing fires while no handler is set.
  void SetDue(int64_t utc);
  void Stop();
  // The moment it waits for; nothing once it fired or was stopped.
  const std::optional<int64_t>& Due() const { return due_; }
  void SetOnAlarm(NotifyEvent handler);

  // Disarms, then runs OnAlarm. Called by the backend inside its dispatch.
  void Fire();

 private:
  void UpdateAlarm();

  std::optional<int64_t> due_;
  NotifyEvent onAlarm_;
  uintptr_t id_ = 0;
};

}  // namespace tapesto
