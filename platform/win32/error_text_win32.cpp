#include "platform/win32/error_text_win32.h"

#include <windows.h>

#include "base/errors.h"
#include "platform/system.h"

namespace tapesto {

std::string SystemErrorText(unsigned long error) {
  // Room for a text of 255 characters in any code page (UTF-8 takes up to 3 bytes for each
  // Japanese one); it is cut to 255 bytes after.
  char text[1024] = {};
  DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                error, 0, text, sizeof text, nullptr);
  return TrimSystemText(std::string(text, length), SystemCodePage());
}

}  // namespace tapesto
