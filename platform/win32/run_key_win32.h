// The current user's Run key on Windows, read and written with the W registry calls.
#pragma once

#include "platform/run_key.h"

namespace tapesto {

// Each call opens the key (RegOpenKeyExW, or RegCreateKeyExW to write) with only the access
// it needs, and closes it again.
class Win32RunKey : public IRunKey {
 public:
  std::optional<std::string> Read(const std::string& name) override;
  RegistryChange Write(const std::string& name, const std::string& value) override;
  RegistryChange Delete(const std::string& name) override;
};

}  // namespace tapesto
