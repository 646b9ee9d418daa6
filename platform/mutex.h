// A named mutex that tells whether another copy of the program runs.
#pragma once

#include <string>

namespace tapesto {

class INamedMutex {
 public:
  virtual ~INamedMutex() = default;
  // Creates the mutex unowned, in one step, and keeps its handle for the life of the
  // process. False when another copy holds it: the system says the mutex already existed,
  // or denies access to it (a copy of another elevation). Any other failure lets this copy
  // run.
  virtual bool CreateFirst(const std::string& name) = 0;
  // Releases the kept handle's ownership; the result is not looked at.
  virtual void Release() = 0;
};

}  // namespace tapesto
