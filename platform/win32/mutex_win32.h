// The named mutex on Win32. No <windows.h> in adapter headers.
#pragma once

#include "platform/mutex.h"

namespace tapesto {

class Win32NamedMutex : public INamedMutex {
 public:
  bool CreateFirst(const std::string& name) override;
  void Release() override;

 private:
  void* handle_ = nullptr;  // never closed: the system closes it when the process ends
};

}  // namespace tapesto
