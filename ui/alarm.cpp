/*
 * Keeps at most one backend alarm in step with the moment and the handler: every change goes
 * through UpdateAlarm, which stops the old alarm and starts another only when both are set.
 */
#include "ui/alarm.h"

#include "ui/application.h"

namespace tapesto {

Alarm::Alarm(Component* owner) : Component(owner) {}

Alarm::~Alarm() {
  if (id_)
    if (Application* application = Application::Current()) application->Ui().StopAlarm(id_);
}

void Alarm::SetDue(int64_t utc) {
  due_ = utc;
  UpdateAlarm();
}

void Alarm::Stop() {
  due_.reset();
  UpdateAlarm();
}

void Alarm::SetOnAlarm(NotifyEvent handler) {
  onAlarm_ = std::move(handler);
  UpdateAlarm();
}

void Alarm::UpdateAlarm() {
  Application* application = Application::Current();
  if (!application) return;
  if (id_) application->Ui().StopAlarm(id_);
  id_ = 0;
  if (due_ && onAlarm_) id_ = application->Ui().StartAlarm(*this, *due_);
}

void Alarm::Fire() {
  // Cleared before the handler runs, so a SetDue made inside it survives.
  due_.reset();
  UpdateAlarm();
  if (onAlarm_) onAlarm_(this);
}

}  // namespace tapesto
