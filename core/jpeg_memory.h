// Whether a JPEG's decoding fits the memory of the shipped program, a 32-bit process.
#pragma once

#include <cstdint>

namespace tapesto {

// What one decoding holds at once, in bytes.
struct DecodingMemory {
  std::uint64_t Source = 0;   // the JPEG file's bytes, held whole
  std::uint64_t Picture = 0;  // the bitmap the rows are decoded into
  std::uint64_t Decoder = 0;  // libjpeg's whole-image buffers (TapestoJpegImage::buffer_bytes)
};

// All that a 32-bit process without large-address awareness can address, as tapesto.exe is.
inline constexpr std::uint64_t kAddressSpace32 = std::uint64_t{1} << 31;

// Asked before anything is allocated for the picture. Throws what the 32-bit program meets
// when the memory is not there: the memory-stream error when the file's bytes cannot be held,
// OutOfResources("") when the bitmap cannot be had beside the
// file's bytes, OutOfMemory() when libjpeg's buffers cannot be had beside both. Every build
// asks it, so that a 64-bit one refuses what the shipped program cannot decode, at once.
void RefuseBeyond32BitMemory(const DecodingMemory& need);

}  // namespace tapesto
