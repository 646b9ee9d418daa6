/*
 * Rebuilds the arguments from the UTF-16 command line into function statics, so the returned
 * pointers stay valid until the process ends.
 */
#include <windows.h>
// shellapi.h needs windows.h first.
#include <shellapi.h>

#include <string>
#include <vector>

#include "platform/win32/text_win32.h"
#include "tools/utf8_arguments.h"

namespace tapesto {

char** Utf8Arguments(int argc, char** argv) {
  static std::vector<std::string> texts;
  static std::vector<char*> pointers;
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (!wide || count != argc) {
    if (wide) LocalFree(wide);
    return argv;
  }
  for (int i = 0; i < count; ++i) texts.push_back(Utf8(wide[i]));
  LocalFree(wide);
  // Taken only after texts has stopped growing: a reallocation would move the characters of short
  // strings.
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers.data();
}

}  // namespace tapesto
