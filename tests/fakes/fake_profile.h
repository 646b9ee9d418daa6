// Profile files held in memory as text, read and written by the program's own INI
// logic; records every write and can refuse one.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "base/ini_text.h"
#include "platform/profile.h"

namespace tapesto {

class FakeProfile : public IProfileFile {
 public:
  struct Write {
    std::string file, section, key, value;
    bool operator==(const Write&) const = default;
  };

  std::string ReadString(const std::string& file, const std::string& section,
                         const std::string& key, const std::string& fallback) override {
    const auto it = files.find(file);
    if (it == files.end()) return fallback;
    return IniFindValue(it->second, section, key).value_or(fallback);
  }

  bool WriteString(const std::string& file, const std::string& section, const std::string& key,
                   const std::string& value) override {
    writes.push_back({file, section, key, value});
    if (static_cast<int>(writes.size()) == refuseWrite) return false;
    files[file] = IniSetValue(files[file], section, key, value);
    return true;
  }

  bool DeleteKey(const std::string& file, const std::string& section,
                 const std::string& key) override {
    deletes.push_back({file, section, key, ""});
    const auto it = files.find(file);
    if (it != files.end()) it->second = IniRemoveKey(it->second, section, key);
    return true;
  }

  std::map<std::string, std::string> files;  // path -> text; no entry: no file
  std::vector<Write> writes;                 // every write asked for, refused ones included
  std::vector<Write> deletes;                // every key taken out (value empty)
  int refuseWrite = 0;                       // 1-based number of the write to refuse
};

}  // namespace tapesto
