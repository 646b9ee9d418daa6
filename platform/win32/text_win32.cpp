#include "platform/win32/text_win32.h"

#include <windows.h>

namespace tapesto {

namespace {

std::wstring WideFrom(unsigned codePage, std::string_view bytes) {
  if (bytes.empty()) return {};
  const int size = static_cast<int>(bytes.size());
  const int length = MultiByteToWideChar(codePage, 0, bytes.data(), size, nullptr, 0);
  if (length <= 0) return {};
  std::wstring wide(static_cast<size_t>(length), L'\0');
  MultiByteToWideChar(codePage, 0, bytes.data(), size, wide.data(), length);
  return wide;
}

// usedDefault: null where the code page cannot tell (UTF-8 and other code pages that
// refuse the question).
std::string BytesIn(unsigned codePage, std::wstring_view text, BOOL* usedDefault) {
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  const DWORD flags = usedDefault ? WC_NO_BEST_FIT_CHARS : 0;
  const int length =
      WideCharToMultiByte(codePage, flags, text.data(), size, nullptr, 0, nullptr, usedDefault);
  if (length <= 0) return {};
  std::string bytes(static_cast<size_t>(length), '\0');
  WideCharToMultiByte(codePage, flags, text.data(), size, bytes.data(), length, nullptr,
                      usedDefault);
  return bytes;
}

}  // namespace

unsigned ProgramCodePageNumber() {
  static const unsigned number = IsValidCodePage(932) ? 932 : CP_ACP;
  return number;
}

bool ProgramTextIsSystemText() { return GetACP() == 932 || ProgramCodePageNumber() == CP_ACP; }

std::wstring WideOfSystem(std::string_view bytes) { return WideFrom(CP_ACP, bytes); }

std::wstring WideOfProgram(std::string_view bytes) {
  return WideFrom(ProgramCodePageNumber(), bytes);
}

std::wstring Wide(const UiText& text) {
  std::wstring wide;
  for (const UiText::Piece& piece : text.Pieces()) {
    switch (piece.kind) {
      case UiText::Kind::Program:
        wide += WideOfProgram(piece.bytes);
        break;
      case UiText::Kind::System:
        wide += WideOfSystem(piece.bytes);
        break;
      case UiText::Kind::Unicode:
        wide += WideFrom(CP_UTF8, piece.bytes);
        break;
    }
  }
  return wide;
}

std::string SystemBytes(std::wstring_view text) { return BytesIn(CP_ACP, text, nullptr); }

bool ExactSystemBytes(std::wstring_view text, std::string& bytes) {
  if (GetACP() == CP_UTF8) {
    // Every character has a UTF-8 form; only a lone surrogate has none.
    bytes = BytesIn(CP_UTF8, text, nullptr);
    return WideFrom(CP_UTF8, bytes) == text;
  }
  BOOL usedDefault = FALSE;
  bytes = BytesIn(CP_ACP, text, &usedDefault);
  return !usedDefault && (text.empty() || !bytes.empty());
}

std::string Utf8(std::wstring_view text) { return BytesIn(CP_UTF8, text, nullptr); }

bool SystemPathOf(const std::wstring& path, std::string& systemPath) {
  if (ExactSystemBytes(path, systemPath)) return true;
  const DWORD size = GetShortPathNameW(path.c_str(), nullptr, 0);
  if (size == 0) return false;
  std::wstring shortPath(size, L'\0');
  const DWORD length = GetShortPathNameW(path.c_str(), shortPath.data(), size);
  if (length == 0 || length >= size) return false;
  shortPath.resize(length);
  return ExactSystemBytes(shortPath, systemPath);
}

}  // namespace tapesto
