// One value of an INI (profile) file at a time.
#pragma once

#include <string>

namespace tapesto {

class IProfileFile {
 public:
  virtual ~IProfileFile() = default;

  // The value of key in section in UTF-8, at most 2047 characters; fallback when the file,
  // the section or the key is missing.
  virtual std::string ReadString(const std::string& file, const std::string& section,
                                 const std::string& key, const std::string& fallback) = 0;

  // Writes one value; it has reached the file when this returns true.
  virtual bool WriteString(const std::string& file, const std::string& section,
                           const std::string& key, const std::string& value) = 0;

  // Takes key out of section; true when it is gone from the file (or was never there).
  virtual bool DeleteKey(const std::string& file, const std::string& section,
                         const std::string& key) = 0;
};

}  // namespace tapesto
