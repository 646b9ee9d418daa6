// What the process settles before it does anything else. No <windows.h> in adapter headers.
#pragma once

namespace tapesto {

// Takes the current folder out of the DLL search path and, where the system has the call,
// lets DLLs load from the system folder only: a DLL planted in the folder the program was
// started from, or beside a document it opens, is never loaded.
void RestrictDllSearch();

// COM on this thread for as long as it lives: single-threaded, without OLE1's DDE, as
// ShellExecute asks, since a verb may be carried out by a COM handler.
class ComApartment {
 public:
  ComApartment();
  ~ComApartment();
  ComApartment(const ComApartment&) = delete;
  ComApartment& operator=(const ComApartment&) = delete;

 private:
  bool initialized_ = false;  // each success is undone once
};

}  // namespace tapesto
