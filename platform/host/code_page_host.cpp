/*
 * Converts between UTF-8 and other encodings in two ways: code pages go through iconv, wrapped in
 * Converter, while UTF-16 LE is taken apart and put together here with Decode, Encode and PutUnit.
 * Input that cannot be read becomes U+FFFD and conversion goes on, whereas ExactlyInCodePage gives
 * up and returns false.
 */
#include "platform/host/code_page_host.h"

#include <iconv.h>

#include <cerrno>
#include <cstdint>

namespace tapesto {

namespace {

constexpr unsigned kUtf8 = 65001;
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

std::string IconvName(unsigned codePage) { return "CP" + std::to_string(codePage); }

class Converter {
 public:
  Converter(const std::string& to, const std::string& from)
      : handle_(iconv_open(to.c_str(), from.c_str())) {}
  ~Converter() {
    if (valid()) iconv_close(handle_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  // iconv_open reports failure as -1, not as null.
  bool valid() const { return handle_ != reinterpret_cast<iconv_t>(-1); }

  // Converts as much as it can; returns false at a sequence it cannot take, with in and
  // its size past what was done.
  bool Run(const char*& in, size_t& inLeft, std::string& out) {
    char buffer[4096];
    while (inLeft > 0) {
      char* outPointer = buffer;
      size_t outLeft = sizeof buffer;
      const size_t result = iconv(handle_, const_cast<char**>(&in), &inLeft, &outPointer, &outLeft);
      out.append(buffer, sizeof buffer - outLeft);
      // A full buffer (E2BIG) is no failure: its content has been appended and the loop goes on
      // with the remaining input.
      if (result == static_cast<size_t>(-1) && errno != E2BIG) return false;
    }
    return true;
  }

 private:
  iconv_t handle_;
};

// The code point of the UTF-8 character at text[i], with its size; a byte that opens
// none is U+FFFD, one byte long.
char32_t Decode(std::string_view text, size_t i, size_t& size) {
  const unsigned char lead = static_cast<unsigned char>(text[i]);
  size = 1;
  if (lead < 0x80) return lead;
  const size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
  // size is still 1 here, so a stray or cut-off lead byte costs one byte and decoding resumes at
  // the next.
  if (length == 0 || i + length > text.size()) return 0xFFFD;
  // The mask keeps the lead byte's own bits: 5, 4 or 3 of them for lengths 2, 3 and 4. Example: E3
  // 81 82 gives 3, then 0xC1, then 0x3042.
  char32_t code = lead & (0x3F >> (length - 1));
  for (size_t k = 1; k < length; ++k) {
    const unsigned char c = static_cast<unsigned char>(text[i + k]);
    if ((c & 0xC0) != 0x80) return 0xFFFD;
    code = code << 6 | (c & 0x3F);
  }
  size = length;
  return code;
}

void Encode(char32_t code, std::string& out) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | code >> 6);
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | code >> 12);
    out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | code >> 18);
    out += static_cast<char>(0x80 | (code >> 12 & 0x3F));
    out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

void PutUnit(uint16_t unit, std::string& out) {
  out += static_cast<char>(unit & 0xFF);
  out += static_cast<char>(unit >> 8);
}

}  // namespace

std::string Utf8FromCodePage(unsigned codePage, std::string_view bytes) {
  if (codePage == kUtf8) return std::string(bytes);
  Converter converter("UTF-8", IconvName(codePage));
  std::string out;
  // A code page that iconv does not know leaves the bytes as they are.
  if (!converter.valid()) return std::string(bytes);
  const char* in = bytes.data();
  size_t left = bytes.size();
  while (!converter.Run(in, left, out)) {
    // A byte of no character, or a lead byte at the end: U+FFFD, and on after it.
    out += kReplacement;
    ++in;
    --left;
  }
  return out;
}

// bytes is filled as far as the conversion came, so it counts only when the result is true.
// Converting back must give the same text, which catches a character that was replaced by a
// similar one.
bool ExactlyInCodePage(unsigned codePage, std::string_view utf8, std::string& bytes) {
  bytes.clear();
  if (codePage == kUtf8) {
    bytes = utf8;
    return true;
  }
  Converter converter(IconvName(codePage), "UTF-8");
  if (!converter.valid()) return false;
  const char* in = utf8.data();
  size_t left = utf8.size();
  return converter.Run(in, left, bytes) && Utf8FromCodePage(codePage, bytes) == utf8;
}

std::string Utf8FromUtf16Le(std::string_view bytes) {
  std::string out;
  // Stops before an odd last byte, which is dealt with after the loop.
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const char32_t unit =
        static_cast<unsigned char>(bytes[i]) | static_cast<unsigned char>(bytes[i + 1]) << 8;
    if (unit >= 0xD800 && unit < 0xDC00 && i + 3 < bytes.size()) {
      const char32_t low =
          static_cast<unsigned char>(bytes[i + 2]) | static_cast<unsigned char>(bytes[i + 3]) << 8;
      if (low >= 0xDC00 && low < 0xE000) {
        // Example: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. The extra step of 2 below
        // passes over the low half.
        Encode(0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00), out);
        i += 2;
        continue;
      }
    }
    Encode(unit >= 0xD800 && unit < 0xE000 ? 0xFFFD : unit, out);
  }
  if (bytes.size() % 2) out += kReplacement;
  return out;
}

std::string Utf16LeFromUtf8(std::string_view utf8) {
  std::string out;
  for (size_t i = 0; i < utf8.size();) {
    size_t size = 1;
    const char32_t code = Decode(utf8, i, size);
    i += size;
    if (code >= 0x10000) {
      // The reverse: 0x1F600 less 0x10000 is 0xF600, whose upper ten bits give D83D and lower ten
      // DE00.
      PutUnit(static_cast<uint16_t>(0xD800 + ((code - 0x10000) >> 10)), out);
      PutUnit(static_cast<uint16_t>(0xDC00 + ((code - 0x10000) & 0x3FF)), out);
    } else {
      PutUnit(static_cast<uint16_t>(code), out);
    }
  }
  return out;
}

}  // namespace tapesto
