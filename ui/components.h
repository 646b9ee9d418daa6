// Components with an owner: the owner frees what it owns, and others hear of a removal.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace tapesto {

enum class Operation { opInsert, opRemove };

class Component;

// Events are callbacks with the sender first.
using NotifyEvent = std::function<void(Component* sender)>;

class Component {
 public:
  explicit Component(Component* owner);
  virtual ~Component();
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  Component* Owner() const { return owner_; }
  // In order of creation.
  const std::vector<Component*>& Components() const { return components_; }
  // Calls visit for each owned component in order of creation. A component made meanwhile
  // is not visited; one freed meanwhile is skipped.
  void ForEachComponent(const std::function<void(Component*)>& visit) const;
  bool Destroying() const { return destroying_; }

  std::string Name;
  // Set only while a form designer edits the component, never in the running program.
  bool Designing = false;

  // other hears of this component's removal through Notification, and this one of other's.
  void FreeNotification(Component* other);
  void RemoveFreeNotification(Component* other);

  // Told when a component is inserted into or removed from this one's owner (to the owner
  // and its other components) or when a component asked for by FreeNotification goes.
  virtual void Notification(Component* component, Operation operation);

  // Called once every component of the owner has been made and set up.
  virtual void Loaded() {}

 protected:
  // Frees the owned components, the last made first. Derived classes whose owned
  // components need them intact (windows, handles) call it at the start of their destructor.
  void DestroyComponents();

 private:
  void Insert(Component* component);
  void Remove(Component* component);

  Component* owner_;
  std::vector<Component*> components_;
  std::vector<Component*> freeNotifies_;
  bool destroying_ = false;
};

}  // namespace tapesto
