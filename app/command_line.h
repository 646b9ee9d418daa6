// The program's one command-line argument.
#pragma once

#include <string>

namespace tapesto {

// The first argument after the program name, without its quotes. The program name is
// skipped as Windows does: a quoted one ends at the next double quote, an unquoted one at
// the first blank or tab. Arguments are separated by blanks and control characters; a
// stretch in double quotes belongs to one argument.
std::string FirstArgument(const std::string& commandLine);

// The program name at the start of a command line, as Windows takes it: a quoted one
// without its quotes, up to the next double quote; an unquoted one up to the first blank or
// tab.
std::string ProgramName(const std::string& commandLine);

// Whether the first argument, with a-z upper-cased, is "-EXIT".
bool AsksToExit(const std::string& commandLine);

}  // namespace tapesto
