// Files held in memory, recording into a call log. Names are compared byte for byte.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "base/errors.h"
#include "platform/files.h"
#include "tests/fakes/call_log.h"
#include "tests/support/sample_jpeg.h"

namespace tapesto {

// Logs "Exists \"path\"", "Delete \"path\"", "ReadWhole \"path\"" and
// "CreateAndWrite \"path\"".
class FakeFiles : public IFiles {
 public:
  using Bytes = std::vector<unsigned char>;

  explicit FakeFiles(CallLog& log) : log_(log) {}

  // Names of more than maxName bytes are too long, as Windows' MAX_PATH is for characters.
  bool NameTooLong(const std::string& path) override { return path.size() > maxName; }
  std::string FaultText(FileFault fault) override {
    switch (fault) {
      case FileFault::NameTooLong:
        return "name too long";
      case FileFault::InvalidData:
        return "invalid data";
      case FileFault::NotFound:
        break;
    }
    return "not found";
  }
  bool Exists(const std::string& path) override {
    log_.push_back("Exists " + Quoted(path));
    return files.count(path) != 0 || (alsoExisting && alsoExisting->count(path) != 0);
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
  std::unique_ptr<IFileReader> OpenForReading(const std::string& path) override {
    log_.push_back("OpenForReading " + Quoted(path));
    auto found = files.find(path);
    if (found == files.end()) throw FileOpenFailed(path, "not found");
    return ReaderOverBytes(found->second);
  }
  void CreateAndWrite(const std::string& path, const unsigned char* data,
                      std::size_t size) override {
    log_.push_back("CreateAndWrite " + Quoted(path));
    if (folders.count(path) != 0) throw FileCreateFailed(path, "is a folder");
    files[path] = Bytes(data, data + size);
  }

  // A file whose content the test leaves open: a small bitmap, which is what a name ending
  // in .bmp must hold and which nothing else reads.
  void Add(const std::string& path) { files[path] = SampleBitmap(); }
  void Add(const std::string& path, Bytes bytes) { files[path] = std::move(bytes); }
  void Add(const std::string& path, const std::string& text) {
    files[path] = Bytes(text.begin(), text.end());
  }

  std::map<std::string, Bytes> files;
  std::set<std::string> folders;  // exist, but are no files
  // Files that another fake holds (path -> text), which exist as well.
  const std::map<std::string, std::string>* alsoExisting = nullptr;
  std::size_t maxName = 259;

 private:
  CallLog& log_;
};

}  // namespace tapesto
