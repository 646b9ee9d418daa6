// The program's one command-line argument.
#pragma once

#include <string>

namespace tapesto {

// The first argument after the program name, without its quotes. The program name is
// skipped as Windows does: a quoted one ends at the next double quote, an unquoted one at
// the first blank or tab. Arguments are separated by blanks and control characters; a
// stretch in double quotes belongs to one argument.
std::string FirstArgument(const std::string& commandLine);

// Whether the first argument, with a-z upper-cased, is "-EXIT".
bool AsksToExit(const std::string& commandLine);

}  // namespace tapesto
