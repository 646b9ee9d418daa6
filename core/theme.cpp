/*
 * Brings the Windows light or dark values into line with a slot: reads both, then writes those
 * that differ from what the slot wants. A refusal is held back until the other value has had its
 * turn and a successful write is announced.
 */
#include "core/theme.h"

#include <optional>

#include "base/errors.h"

namespace tapesto {

void ThemeChanger::FollowSlot(int slot) {
  const Settings& settings = settings_.settings();
  bool anyDark = false;
  for (const DaySlot& each : settings.Slots) anyDark = anyDark || each.Dark;
  // Nobody asked: the theme stays the user's own, never even read.
  if (!anyDark || slot < 1 || slot > static_cast<int>(settings.Slots.size())) return;

  const ThemeValues now = theme_.Read();
  if (!now.AppsUseLightTheme) return;
  // Slots count from 1, and the values say "light", so a Dark slot wants 0.
  const uint32_t wanted = settings.Slots[slot - 1].Dark ? 0 : 1;
  bool written = false;
  // Keeps the first refusal only.
  std::optional<ERegistryException> refused;
  auto follow = [&](const char* name, const std::optional<uint32_t>& value) {
    // An absent value is passed over, not created.
    if (!value || *value == wanted) return;
    const RegistryChange change = theme_.Write(name, wanted);
    if (change.Done)
      written = true;
    else if (!refused)
      refused = RegistryValueNotWritten(kPersonalizeKeyName, name, change.Reason);
  };
  follow(kAppsUseLightTheme, now.AppsUseLightTheme);
  follow(kSystemUsesLightTheme, now.SystemUsesLightTheme);
  if (written) theme_.AnnounceChange();
  if (refused) throw *refused;
}

bool ThemeChanger::Available() { return theme_.Read().AppsUseLightTheme.has_value(); }

}  // namespace tapesto
