/*
 * Builds a popup menu from items that it refers to but does not own, and turns the index the
 * backend returns into a click on the matching item. Add asks each item for a removal notice, and
 * Notification uses that notice to keep dead pointers out of the list.
 */
#include "ui/menus.h"

#include <algorithm>

#include "base/errors.h"
#include "ui/application.h"

namespace tapesto {

TMenuItem::TMenuItem(Component* owner) : Component(owner) {}

void TMenuItem::Click() {
  if (OnClick) OnClick(this);
}

TPopupMenu::TPopupMenu(Component* owner) : Component(owner) {}

void TPopupMenu::Add(TMenuItem* item) {
  if (!item || std::find(items_.begin(), items_.end(), item) != items_.end()) return;
  items_.push_back(item);
  item->FreeNotification(this);
}

void TPopupMenu::Notification(Component* component, Operation operation) {
  Component::Notification(component, operation);
  if (operation == Operation::opRemove)
    items_.erase(std::remove(items_.begin(), items_.end(), component), items_.end());
}

void TPopupMenu::Popup(int32_t x, int32_t y) {
  Application& application = Application::Running();
  if (OnPopup) OnPopup(this);
  std::vector<MenuEntry> entries;
  for (TMenuItem* item : items_)
    entries.push_back({item->Caption, item->IsSeparator(), item->Checked, item->RadioItem});
  // The menu runs a message loop of its own: items may go while it is open.
  const std::vector<TMenuItem*> shown = items_;
  // The index counts separators too: with items A, "-", B, choosing B gives 2, which is shown[2].
  const int chosen = application.Ui().TrackPopupMenu(entries, x, y);
  if (chosen < 0 || chosen >= static_cast<int>(shown.size())) return;
  TMenuItem* item = shown[chosen];
  // The saved pointer is only compared, not dereferenced, until the live list confirms that the
  // item still exists.
  if (std::find(items_.begin(), items_.end(), item) != items_.end()) item->Click();
}

}  // namespace tapesto
