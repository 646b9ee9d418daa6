// A whole file as bytes, for tests that look at what reached the disk.
#pragma once

#include <fstream>
#include <iterator>
#include <string>

namespace tapesto {

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

}  // namespace tapesto
