#include "ui/components.h"

#include <algorithm>

namespace tapesto {

namespace {

void Erase(std::vector<Component*>& list, Component* item) {
  list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

}  // namespace

Component::Component(Component* owner) : owner_(owner) {
  if (owner_) owner_->Insert(this);
}

Component::~Component() {
  destroying_ = true;
  DestroyComponents();
  // Whoever asked to hear of this one's end hears of it now, and forgets it.
  while (!freeNotifies_.empty()) {
    Component* other = freeNotifies_.back();
    freeNotifies_.pop_back();
    Erase(other->freeNotifies_, this);
    other->Notification(this, Operation::opRemove);
  }
  if (owner_) owner_->Remove(this);
}

void Component::ForEachComponent(const std::function<void(Component*)>& visit) const {
  // A visit may make or free components: the list itself may move under a walk.
  const std::vector<Component*> snapshot = components_;
  for (Component* component : snapshot)
    if (std::find(components_.begin(), components_.end(), component) != components_.end())
      visit(component);
}

void Component::Insert(Component* component) {
  components_.push_back(component);
  Notification(component, Operation::opInsert);
  ForEachComponent([component](Component* sibling) {
    if (sibling != component) sibling->Notification(component, Operation::opInsert);
  });
}

void Component::Remove(Component* component) {
  Erase(components_, component);
  // An owner that is going frees its components without telling each of the others.
  if (destroying_) return;
  Notification(component, Operation::opRemove);
  ForEachComponent(
      [component](Component* sibling) { sibling->Notification(component, Operation::opRemove); });
}

void Component::DestroyComponents() {
  destroying_ = true;
  while (!components_.empty()) delete components_.back();
}

void Component::FreeNotification(Component* other) {
  if (!other || other == this) return;
  if (std::find(freeNotifies_.begin(), freeNotifies_.end(), other) == freeNotifies_.end())
    freeNotifies_.push_back(other);
  if (std::find(other->freeNotifies_.begin(), other->freeNotifies_.end(), this) ==
      other->freeNotifies_.end())
    other->freeNotifies_.push_back(this);
}

void Component::RemoveFreeNotification(Component* other) {
  if (!other) return;
  Erase(freeNotifies_, other);
  Erase(other->freeNotifies_, this);
}

void Component::Notification(Component*, Operation) {}

}  // namespace tapesto
