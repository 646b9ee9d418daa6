// Settings files through the Windows profile functions.
#pragma once

#include "platform/profile.h"

namespace tapesto {

class Win32ProfileFile : public IProfileFile {
 public:
  // GetPrivateProfileStringA with a 2048-byte buffer.
  std::string ReadString(const std::string& file, const std::string& section,
                         const std::string& key, const std::string& fallback) override;
  // WritePrivateProfileStringA; true when it returns non-zero.
  bool WriteString(const std::string& file, const std::string& section, const std::string& key,
                   const std::string& value) override;
};

}  // namespace tapesto
