/*
 * Supplies the in-memory reader behind the default OpenForReading, a bounded read of a file's
 * start and the buffer for whole files.
 */
#include "platform/files.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

#include "base/errors.h"

namespace tapesto {

namespace {

class BytesReader : public IFileReader {
 public:
  explicit BytesReader(std::vector<unsigned char> bytes) : bytes_(std::move(bytes)) {}
  std::size_t Read(unsigned char* into, std::size_t size) override {
    const std::size_t count = std::min(size, bytes_.size() - done_);
    // At the end count is 0 and the copy is skipped, since data() of an empty vector may be null.
    if (count) std::memcpy(into, bytes_.data() + done_, count);
    done_ += count;
    return count;
  }

 private:
  std::vector<unsigned char> bytes_;
  std::size_t done_ = 0;
};

}  // namespace

std::unique_ptr<IFileReader> ReaderOverBytes(std::vector<unsigned char> bytes) {
  return std::make_unique<BytesReader>(std::move(bytes));
}

std::vector<unsigned char> ReadStart(IFiles& files, const std::string& path, std::size_t size) {
  std::vector<unsigned char> bytes(size);
  const std::unique_ptr<IFileReader> reader = files.OpenForReading(path);
  std::size_t done = 0;
  // A reader may hand over less than asked, so reading goes on until size bytes are there or it
  // returns 0.
  while (done < size) {
    const std::size_t got = reader->Read(bytes.data() + done, size - done);
    if (got == 0) break;
    done += got;
  }
  bytes.resize(done);
  return bytes;
}

// size is compared before the cast to size_t, which could cut a 64-bit value on a 32-bit system.
std::vector<unsigned char> FileBuffer(std::uint64_t size) {
  // More than a vector can hold is out of memory too, asked before the vector says so.
  if (size > std::vector<unsigned char>().max_size()) throw MemoryStreamOutOfMemory();
  try {
    return std::vector<unsigned char>(static_cast<std::size_t>(size));
  } catch (const std::bad_alloc&) {
    throw MemoryStreamOutOfMemory();
  }
}

}  // namespace tapesto
