// The settings file on Windows: the file calls that turn it into UTF-16, which a test
// replaces to make one of them fail.
#pragma once

#include <windows.h>

namespace tapesto {

struct ProfileRewriteCalls {
  decltype(&::WriteFile) Write = ::WriteFile;
  decltype(&::FlushFileBuffers) Flush = ::FlushFileBuffers;
  decltype(&::CloseHandle) Close = ::CloseHandle;
  decltype(&::ReplaceFileW) Replace = ::ReplaceFileW;
  decltype(&::MoveFileExW) Move = ::MoveFileExW;
};

// The calls SystemProfileFile makes; the program never changes them.
ProfileRewriteCalls& ProfileRewrite();

}  // namespace tapesto
