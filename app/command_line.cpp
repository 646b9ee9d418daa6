#include "app/command_line.h"

namespace tapesto {

namespace {

bool Separates(char c) { return static_cast<unsigned char>(c) <= ' '; }

size_t SkipProgramName(const std::string& line) {
  size_t i = 0;
  if (i < line.size() && line[i] == '"') {
    ++i;
    while (i < line.size() && line[i] != '"') ++i;
    if (i < line.size()) ++i;  // the closing quote
    return i;
  }
  while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
  return i;
}

}  // namespace

std::string FirstArgument(const std::string& commandLine) {
  size_t i = SkipProgramName(commandLine);
  while (i < commandLine.size() && Separates(commandLine[i])) ++i;
  std::string argument;
  bool quoted = false;
  for (; i < commandLine.size(); ++i) {
    char c = commandLine[i];
    if (c == '"') {
      quoted = !quoted;
      continue;
    }
    if (!quoted && Separates(c)) break;
    argument += c;
  }
  return argument;
}

bool AsksToExit(const std::string& commandLine) {
  std::string argument = FirstArgument(commandLine);
  for (char& c : argument)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return argument == "-EXIT";
}

}  // namespace tapesto
