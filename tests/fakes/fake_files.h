// Files held in memory, recording into a call log. Names are compared byte for byte.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "base/errors.h"
#include "platform/files.h"
#include "tests/fakes/call_log.h"

namespace tapesto {

// Logs "Exists \"path\"", "Delete \"path\"", "ReadWhole \"path\"" and
// "CreateAndWrite \"path\"".
class FakeFiles : public IFiles {
 public:
  using Bytes = std::vector<unsigned char>;

  explicit FakeFiles(CallLog& log) : log_(log) {}

  bool Exists(const std::string& path) override {
    log_.push_back("Exists " + Quoted(path));
    return files.count(path) != 0;
  }
  void Delete(const std::string& path) override {
    log_.push_back("Delete " + Quoted(path));
    files.erase(path);
  }
  Bytes ReadWhole(const std::string& path) override {
    log_.push_back("ReadWhole " + Quoted(path));
    auto found = files.find(path);
    if (found == files.end()) throw FileOpenFailed(path, "not found");
    return found->second;
  }
  void CreateAndWrite(const std::string& path, const unsigned char* data,
                      std::size_t size) override {
    log_.push_back("CreateAndWrite " + Quoted(path));
    if (folders.count(path) != 0) throw FileCreateFailed(path, "is a folder");
    files[path] = Bytes(data, data + size);
  }

  void Add(const std::string& path, Bytes bytes = {'x'}) { files[path] = std::move(bytes); }
  void Add(const std::string& path, const std::string& text) {
    files[path] = Bytes(text.begin(), text.end());
  }

  std::map<std::string, Bytes> files;
  std::set<std::string> folders;  // exist, but are no files

 private:
  CallLog& log_;
};

}  // namespace tapesto
