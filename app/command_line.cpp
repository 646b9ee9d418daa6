/*
 * Scans the raw command line by index: where the program name ends, the search for the first
 * argument begins, and the exit check compares that argument.
 */
#include "app/command_line.h"

namespace tapesto {

namespace {

// Without the cast, bytes from 0x80 up would be negative where char is signed, and would split
// non-ASCII text.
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

std::string ProgramName(const std::string& commandLine) {
  const size_t end = SkipProgramName(commandLine);
  if (!commandLine.starts_with('"')) return commandLine.substr(0, end);
  const size_t closing = commandLine.find('"', 1);
  // For "a b" in quotes, closing is 4 and the result is the 3 characters from index 1; without a
  // closing quote, end bounds it instead.
  return commandLine.substr(1, (closing == std::string::npos ? end : closing) - 1);
}

std::string FirstArgument(const std::string& commandLine) {
  size_t i = SkipProgramName(commandLine);
  while (i < commandLine.size() && Separates(commandLine[i])) ++i;
  std::string argument;
  bool quoted = false;
  for (; i < commandLine.size(); ++i) {
    char c = commandLine[i];
    if (c == '"') {
      // Quotes toggle anywhere, so -EX"IT" gives -EXIT.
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
