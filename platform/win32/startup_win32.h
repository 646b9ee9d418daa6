// What the process settles before it does anything else. No <windows.h> in adapter headers.
#pragma once

namespace tapesto {

// Takes the current folder out of the DLL search path and, where the system has the call,
// lets DLLs load from the system folder only: a DLL planted in the folder the program was
// started from, or beside a document it opens, is never loaded.
void RestrictDllSearch();

}  // namespace tapesto
