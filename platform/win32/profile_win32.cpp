#include <windows.h>

#include "platform/system.h"

namespace tapesto {

std::string SystemProfileFile::ReadString(const std::string& file, const std::string& section,
                                          const std::string& key, const std::string& fallback) {
  char buffer[2048];
  const DWORD n = GetPrivateProfileStringA(section.c_str(), key.c_str(), fallback.c_str(), buffer,
                                           sizeof buffer, file.c_str());
  return std::string(buffer, n);
}

bool SystemProfileFile::WriteString(const std::string& file, const std::string& section,
                                    const std::string& key, const std::string& value) {
  return WritePrivateProfileStringA(section.c_str(), key.c_str(), value.c_str(), file.c_str()) != 0;
}

}  // namespace tapesto
