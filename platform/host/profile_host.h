// Settings files on Linux, through the program's own INI logic.
#pragma once

#include "platform/profile.h"

namespace tapesto {

class HostProfileFile : public IProfileFile {
 public:
  std::string ReadString(const std::string& file, const std::string& section,
                         const std::string& key, const std::string& fallback) override;
  // Writes the whole text to a temporary file beside it, flushes it to disk and
  // renames it over the file, so that a crash leaves the old file or the new one.
  bool WriteString(const std::string& file, const std::string& section, const std::string& key,
                   const std::string& value) override;
};

}  // namespace tapesto
