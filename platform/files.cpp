#include "platform/files.h"

#include <limits>
#include <new>
#include <stdexcept>

#include "base/errors.h"

namespace tapesto {

std::vector<unsigned char> FileBuffer(std::uint64_t size) {
  if (size > std::numeric_limits<std::size_t>::max()) throw MemoryStreamOutOfMemory();
  try {
    return std::vector<unsigned char>(static_cast<std::size_t>(size));
  } catch (const std::bad_alloc&) {
    throw MemoryStreamOutOfMemory();
  } catch (const std::length_error&) {
    throw MemoryStreamOutOfMemory();
  }
}

}  // namespace tapesto
