// Windows' light or dark mode (10 1607 and later, 11): two values of the current user's
// Personalize key, and the notice that tells running programs of a change.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/run_key.h"

namespace tapesto {

// The key, as the registry editor names it.
inline constexpr char kPersonalizeKeyName[] =
    "HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";
// Its values: 1 light, 0 dark. The apps' from 10 1607, the taskbar's and Start's from 1903.
inline constexpr char kAppsUseLightTheme[] = "AppsUseLightTheme";
inline constexpr char kSystemUsesLightTheme[] = "SystemUsesLightTheme";

// What the key holds now; nothing for a value (or the key) that does not exist or is no
// DWORD.
struct ThemeValues {
  std::optional<uint32_t> AppsUseLightTheme;
  std::optional<uint32_t> SystemUsesLightTheme;

  bool operator==(const ThemeValues&) const = default;
};

class ITheme {
 public:
  virtual ~ITheme() = default;
  virtual ThemeValues Read() = 0;
  // Writes a REG_DWORD value into the existing key, which is never made; refused with the
  // system's words for why.
  virtual RegistryChange Write(const std::string& name, uint32_t value) = 0;
  // WM_SETTINGCHANGE with "ImmersiveColorSet" to every top-level window, each given a short
  // time to answer and a hung one skipped, so that none holds the program up.
  virtual void AnnounceChange() = 0;
};

}  // namespace tapesto
