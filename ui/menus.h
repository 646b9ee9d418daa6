// Popup menus and their items.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui/components.h"

namespace tapesto {

class TMenuItem : public Component {
 public:
  explicit TMenuItem(Component* owner);

  // "&" marks the access key; "-" alone makes a separator line.
  std::string Caption;
  // A check mark before the caption; a bullet instead when the item is one of a group of
  // which one is chosen.
  bool Checked = false;
  bool RadioItem = false;
  NotifyEvent OnClick;

  bool IsSeparator() const { return Caption == "-"; }
  virtual void Click();
};

class TPopupMenu : public Component {
 public:
  explicit TPopupMenu(Component* owner);

  // Appends an item. The menu hears of the item's end and drops it.
  void Add(TMenuItem* item);
  const std::vector<TMenuItem*>& Items() const { return items_; }

  // Shows the menu at screen coordinates and returns when it has closed, after the chosen
  // item's click has run. OnPopup runs first, so that it can bring the items up to date.
  virtual void Popup(int32_t x, int32_t y);
  NotifyEvent OnPopup;

  void Notification(Component* component, Operation operation) override;

 private:
  std::vector<TMenuItem*> items_;
};

}  // namespace tapesto
