// The headless window system's icons and popup menus.
#include <algorithm>

#include "base/errors.h"
#include "ui/headless_ui.h"

namespace tapesto {

namespace {
uintptr_t Key(IconHandle icon) { return reinterpret_cast<uintptr_t>(icon); }
}  // namespace

IconHandle HeadlessUi::LoadIconResource(int id) {
  // Only ids listed in iconResources load; another id throws, and no handle is used up.
  if (std::find(iconResources.begin(), iconResources.end(), id) == iconResources.end())
    throw OutOfResources("");
  uintptr_t key = nextIcon_++;
  icons_[key] = id;
  return reinterpret_cast<IconHandle>(key);
}

// The copy has a handle of its own, so freeing one leaves the other valid. A null icon copies to
// null, a freed one throws.
IconHandle HeadlessUi::CopyIcon(IconHandle icon) {
  if (!icon) return nullptr;
  auto found = icons_.find(Key(icon));
  if (found == icons_.end()) throw OutOfResources("");
  uintptr_t key = nextIcon_++;
  icons_[key] = found->second;
  return reinterpret_cast<IconHandle>(key);
}

void HeadlessUi::FreeIcon(IconHandle icon) { icons_.erase(Key(icon)); }

// 0 answers for an icon never loaded or already freed.
int HeadlessUi::IconPicture(IconHandle icon) const {
  auto found = icons_.find(Key(icon));
  return found == icons_.end() ? 0 : found->second;
}

// Records the menu before asking chooseMenuItem, which sees that record; without a chooser the
// answer is -1.
int HeadlessUi::TrackPopupMenu(const std::vector<MenuEntry>& entries, int x, int y) {
  menus.push_back({entries, x, y});
  return chooseMenuItem ? chooseMenuItem(menus.back()) : -1;
}

}  // namespace tapesto
