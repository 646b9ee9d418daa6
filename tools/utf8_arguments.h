// The tools' arguments in UTF-8, the program's text: Windows hands main its arguments in the
// system's ANSI code page, which cannot hold every file name.
#pragma once

namespace tapesto {

// argv itself on Linux; on Windows the arguments read again from the command line in
// UTF-16. The result lives as long as the process.
char** Utf8Arguments(int argc, char** argv);

}  // namespace tapesto
