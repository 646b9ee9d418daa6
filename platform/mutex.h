// A named mutex that tells whether another copy of the program runs.
#pragma once

#include <string>

namespace tapesto {

class INamedMutex {
 public:
  virtual ~INamedMutex() = default;
  // True when a mutex of that name exists; the handle opened to learn it is closed again.
  virtual bool Exists(const std::string& name) = 0;
  // Creates the mutex unowned and keeps its handle for the life of the process.
  // The result is not looked at: an existing mutex or a failure changes nothing.
  virtual void Create(const std::string& name) = 0;
  // Releases the kept handle's ownership; the result is not looked at.
  virtual void Release() = 0;
};

}  // namespace tapesto
