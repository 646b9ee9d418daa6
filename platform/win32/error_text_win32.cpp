/*
 * Fetches the system's message for an error code and hands it on as trimmed UTF-8.
 */
#include "platform/win32/error_text_win32.h"

#include <windows.h>

#include "base/errors.h"
#include "platform/win32/text_win32.h"

namespace tapesto {

std::string SystemErrorText(unsigned long error) {
  // Room for more than the 255 characters kept.
  wchar_t text[1024] = {};
  // No arguments are passed, so inserts such as %1 must stay unexpanded. A failure returns length
  // 0, an empty text.
  DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                error, 0, text, sizeof text / sizeof text[0], nullptr);
  return TrimSystemText(Utf8(std::wstring_view(text, length)));
}

}  // namespace tapesto
