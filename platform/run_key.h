// The programs that start when the user logs on to Windows: the values of the current
// user's Run key.
#pragma once

#include <optional>
#include <string>

namespace tapesto {

// The key, as the registry editor names it.
inline constexpr char kRunKeyName[] =
    "HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Run";

// What became of a change: done, or refused with the system's words for why (trimmed as
// error boxes show them; empty when done).
struct RegistryChange {
  bool Done = false;
  std::string Reason;
};

class IRunKey {
 public:
  virtual ~IRunKey() = default;
  // The text of a value as Windows starts it (REG_SZ as stored, REG_EXPAND_SZ with its
  // %VAR% expanded); nothing when the key or the value is missing or holds no text.
  virtual std::optional<std::string> Read(const std::string& name) = 0;
  // Writes a REG_SZ value with its zero character, making the key when it is missing.
  virtual RegistryChange Write(const std::string& name, const std::string& value) = 0;
  // Deletes a value; a missing value or key counts as deleted.
  virtual RegistryChange Delete(const std::string& name) = 0;
};

}  // namespace tapesto
