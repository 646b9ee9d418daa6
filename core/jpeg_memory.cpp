#include "core/jpeg_memory.h"

#include "base/errors.h"

namespace tapesto {

void RefuseBeyond32BitMemory(const DecodingMemory& need) {
  // A file this large is never read whole by a 32-bit process.
  if (need.Source >= kAddressSpace32) throw MemoryStreamOutOfMemory();
  // The others stay far below 2^62 for any JPEG (65535 x 65535 pixels): the sums hold.
  if (need.Source + need.Picture >= kAddressSpace32) throw OutOfResources("");
  if (need.Source + need.Picture + need.Decoder >= kAddressSpace32) throw OutOfMemory();
}

}  // namespace tapesto
