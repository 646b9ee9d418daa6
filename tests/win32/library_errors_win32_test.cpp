// The standard library's errors in the Windows build (app/library_errors_win32.cpp):
// the program's catch sites still see them for what they are.
#include <gtest/gtest.h>

#include <cstdint>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/errors.h"
#include "platform/files.h"

namespace tapesto {
namespace {

TEST(LibraryErrors, AreStandardExceptionsWithTheLibrarysMessage) {
  const std::string text = "abc";
  try {
    (void)text.substr(4);
    FAIL() << "substr past the end did not throw";
  } catch (const std::exception& error) {
    EXPECT_STREQ(error.what(),
                 "basic_string::substr: __pos (which is 4) > this->size() (which is 3)");
  }
  std::vector<int> numbers(2);
  EXPECT_THROW((void)numbers.at(2), std::exception);
  std::string grown;
  EXPECT_THROW(grown.reserve(grown.max_size() + 1), std::exception);
  // Out of memory stays std::bad_alloc, which the picture decoder tells apart.
  EXPECT_THROW(std::__throw_bad_alloc(), std::bad_alloc);
}

TEST(LibraryErrors, ABufferLargerThanMemoryCanHoldIsOutOfMemory) {
  const auto most = static_cast<std::uint64_t>(std::vector<unsigned char>().max_size());
  for (const std::uint64_t size : {most + 1, ~std::uint64_t{0}}) {
    EXPECT_THROW(FileBuffer(size), EStreamError) << size;
  }
  EXPECT_EQ(FileBuffer(3).size(), 3u);
}

}  // namespace
}  // namespace tapesto
