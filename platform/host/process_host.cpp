/*
 * Answers from /proc: the executable's path from the exe link, the folder cut from that path, the
 * arguments from cmdline.
 */
#include <limits.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>

#include "platform/system.h"

namespace tapesto {

std::string SystemProcess::ModulePath() {
  char path[PATH_MAX];
  // readlink adds no zero character, so n alone bounds the text.
  const ssize_t n = readlink("/proc/self/exe", path, sizeof path);
  if (n <= 0) return "";
  return std::string(path, static_cast<size_t>(n));
}

std::string SystemProcess::ExecutableDir() {
  const std::string exe = ModulePath();
  // With no path, npos + 1 is 0 and the folder is empty too.
  return exe.substr(0, exe.rfind('/') + 1);
}

std::string SystemProcess::CommandLine() {
  std::ifstream in("/proc/self/cmdline", std::ios::binary);
  std::string raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!raw.empty() && raw.back() == '\0') raw.pop_back();
  for (char& c : raw) {
    if (c == '\0') c = ' ';
  }
  return raw;
}

}  // namespace tapesto
