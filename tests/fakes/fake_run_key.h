// The Run key held in memory: records every change asked for, and can refuse them.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/run_key.h"

namespace tapesto {

class FakeRunKey : public IRunKey {
 public:
  std::optional<std::string> Read(const std::string& name) override {
    ++reads;
    const auto found = values.find(name);
    if (found == values.end()) return std::nullopt;
    return found->second;
  }
  RegistryChange Write(const std::string& name, const std::string& value) override {
    changes.push_back("write " + name + "=" + value);
    if (!refusal.empty()) return {false, refusal};
    values[name] = value;
    return {true, ""};
  }
  RegistryChange Delete(const std::string& name) override {
    changes.push_back("delete " + name);
    if (!refusal.empty()) return {false, refusal};
    values.erase(name);
    return {true, ""};
  }

  std::map<std::string, std::string> values;
  std::vector<std::string> changes;  // "write name=value", "delete name"
  std::string refusal;               // the system's reason: every change is refused
  int reads = 0;
};

}  // namespace tapesto
