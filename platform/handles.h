// The system's handles as they cross into logic: opaque values, never dereferenced here.
#pragma once

namespace tapesto {

// A window (HWND on Windows); null for none.
using WindowHandle = void*;
// An icon image (HICON on Windows); null for none.
using IconHandle = void*;

}  // namespace tapesto
