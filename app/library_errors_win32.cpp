// The standard library's error throwers, for tapesto.exe and its Windows tests.
//
// libstdc++ throws its errors through std::__throw_* (bits/functexcept.h). Its own copy
// builds std::length_error and its kin, whose message is a reference-counted string: that
// one object brings the old string's whole implementation and the random device with it,
// about 30 KB of a program that must stay small. These throw what the program catches
// instead: the allocation errors as they are, and every error with a message as a
// std::exception whose what() is that message, formatted as the library's own would be.
// Nothing in the program tells a std::length_error from another std::exception
// (platform/files.cpp checks a size before it asks for it).
#include <bits/functexcept.h>

#include <cstdarg>
#include <cstddef>
#include <exception>
#include <new>
#include <typeinfo>

namespace tapesto {
namespace {

class LibraryError final : public std::exception {
 public:
  // The message, with the library's "%s", "%zu" and "%%" filled in (all that its formats
  // use); the text is cut to what the error holds.
  LibraryError(const char* format, va_list arguments) noexcept {
    std::size_t length = 0;
    auto put = [this, &length](char c) {
      if (length + 1 < sizeof message_) message_[length++] = c;
    };
    for (const char* p = format ? format : ""; *p; ++p) {
      if (p[0] == '%' && p[1] == 's') {
        for (const char* text = va_arg(arguments, const char*); text && *text; ++text) put(*text);
        ++p;
      } else if (p[0] == '%' && p[1] == 'z' && p[2] == 'u') {
        char digits[24];
        int count = 0;
        std::size_t value = va_arg(arguments, std::size_t);
        do {
          digits[count++] = static_cast<char>('0' + value % 10);
          value /= 10;
        } while (value != 0);
        while (count > 0) put(digits[--count]);
        p += 2;
      } else if (p[0] == '%' && p[1] == '%') {
        put('%');
        ++p;
      } else {
        put(*p);
      }
    }
    message_[length] = '\0';
  }
  const char* what() const noexcept override { return message_; }

 private:
  char message_[160];
};

[[noreturn]] void ThrowLibraryError(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  LibraryError error(format, arguments);
  va_end(arguments);
  throw error;
}

}  // namespace
}  // namespace tapesto

namespace std {

void __throw_bad_exception() { throw bad_exception(); }
void __throw_bad_alloc() { throw bad_alloc(); }
void __throw_bad_array_new_length() { throw bad_array_new_length(); }
void __throw_bad_cast() { throw bad_cast(); }
void __throw_bad_typeid() { throw bad_typeid(); }
void __throw_logic_error(const char* message) { tapesto::ThrowLibraryError("%s", message); }
void __throw_domain_error(const char* message) { tapesto::ThrowLibraryError("%s", message); }
void __throw_invalid_argument(const char* message) { tapesto::ThrowLibraryError("%s", message); }
void __throw_length_error(const char* message) { tapesto::ThrowLibraryError("%s", message); }
void __throw_out_of_range(const char* message) { tapesto::ThrowLibraryError("%s", message); }
void __throw_out_of_range_fmt(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  tapesto::LibraryError error(format, arguments);
  va_end(arguments);
  throw error;
}
void __throw_runtime_error(const char* message) { tapesto::ThrowLibraryError("%s", message); }
void __throw_range_error(const char* message) { tapesto::ThrowLibraryError("%s", message); }
void __throw_overflow_error(const char* message) { tapesto::ThrowLibraryError("%s", message); }
void __throw_underflow_error(const char* message) { tapesto::ThrowLibraryError("%s", message); }

}  // namespace std
