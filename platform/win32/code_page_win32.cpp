/*
 * Builds the ANSI code page once, on the first call, passing a lead-byte table only when some byte
 * leads a pair.
 */
#include <windows.h>

#include "platform/system.h"

namespace tapesto {

CodePage SystemCodePage() {
  static const CodePage system = [] {
    std::array<bool, 256> lead{};
    bool any = false;
    for (unsigned c = 0x80; c < 256; ++c) {
      lead[c] = IsDBCSLeadByte(static_cast<BYTE>(c)) != FALSE;
      any = any || lead[c];
    }
    return any ? CodePage(GetACP(), lead) : CodePage(GetACP());
  }();
  return system;
}

}  // namespace tapesto
