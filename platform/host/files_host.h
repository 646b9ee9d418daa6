// Files on Linux. No POSIX header in adapter headers.
#pragma once

#include "platform/files.h"

namespace tapesto {

class HostFiles : public IFiles {
 public:
  bool Exists(const std::string& path) override;
  void Delete(const std::string& path) override;
  std::vector<unsigned char> ReadWhole(const std::string& path) override;
  void CreateAndWrite(const std::string& path, const unsigned char* data,
                      std::size_t size) override;
};

}  // namespace tapesto
