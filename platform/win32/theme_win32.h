// Windows' light or dark mode on Windows, with the W registry calls and a broadcast.
#pragma once

#include "platform/theme.h"

namespace tapesto {

// Each call opens the key (RegOpenKeyExW, never RegCreateKeyExW) with only the access it
// needs, and closes it again. The notice goes out with SendMessageTimeoutW to HWND_BROADCAST,
// SMTO_ABORTIFHUNG, kAnswerMs for each window.
class Win32Theme : public ITheme {
 public:
  static constexpr unsigned kAnswerMs = 200;

  ThemeValues Read() override;
  RegistryChange Write(const std::string& name, uint32_t value) override;
  void AnnounceChange() override;
};

}  // namespace tapesto
