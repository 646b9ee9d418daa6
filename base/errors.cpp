#include "base/errors.h"

#include <cstdio>

namespace tapesto {

namespace {

// Fills the one %s or %d of a fixed message.
template <typename... Args>
std::string Format(const char* format, Args... args) {
  int size = std::snprintf(nullptr, 0, format, args...);
  std::string text(static_cast<size_t>(size), '\0');
  std::snprintf(text.data(), text.size() + 1, format, args...);
  return text;
}

}  // namespace

EIniFileException IniCannotWrite(const std::string& settingsFile) {
  return EIniFileException(UiText::System(settingsFile) + UiText::Program(" に書き込めません"));
}

ERegistryException RegistryValueFailed(const std::string& valueName) {
  return ERegistryException(Format("'%s' の設定に失敗しました", valueName.c_str()));
}

EJPEG JpegError(int msgCode) { return EJPEG(Format("JPEG エラー #%d", msgCode)); }

EJPEG JpegTooManyScans() { return EJPEG("JPEG ファイルのスキャン数が多すぎます"); }

namespace {

// "ファイル "path". system text" and the program's ending.
UiText NamingAFile(const UiText& path, const std::string& systemText, const char* ending) {
  return UiText::Program("ファイル \"") + path + UiText::Program("\". ") +
         UiText::System(systemText) + UiText::Program(ending);
}

}  // namespace

EFOpenError FileOpenFailed(const std::string& path, const std::string& systemText) {
  return EFOpenError(NamingAFile(UiText::System(path), systemText, " は開けません"));
}

EFCreateError FileCreateFailed(const std::string& path, const std::string& systemText) {
  return EFCreateError(NamingAFile(UiText::System(path), systemText, " を作成できません"));
}

EFOpenError NameNotInCodePage(const std::string& utf8Path) {
  return EFOpenError(
      UiText::Program("ファイル \"") + UiText::Unicode(utf8Path) +
      UiText::Program("\" の名前はこのシステムの文字コードで表せないため使えません"));
}

EReadError StreamReadFailed() { return EReadError("ストリームからの読み込みエラー"); }

EWriteError StreamWriteFailed() { return EWriteError("ストリームへの書き込みエラー"); }

EStreamError MemoryStreamOutOfMemory() {
  return EStreamError("メモリストリームの拡大中にメモリが足りなくなりました");
}

EOutOfMemory OutOfMemory() { return EOutOfMemory("メモリが足りません"); }

EOutOfResources OutOfResources(const std::string& systemText) {
  return EOutOfResources(systemText.empty() ? UiText::Program("システム リソースが足りません")
                                            : UiText::System(systemText));
}

std::string TrimSystemText(std::string text, const CodePage& systemCodePage) {
  constexpr size_t kMax = 255;
  // Cut before a character that would lose its last byte.
  text.resize(WholeCharactersLength(text, kMax, systemCodePage));
  while (!text.empty()) {
    unsigned char last = static_cast<unsigned char>(text.back());
    if (last > ' ' && last != '.') break;
    text.pop_back();
  }
  return text;
}

UiText ErrorBoxText(const UiText& message) {
  if (message.LastByte() > '.') return message + UiText::Program(".");
  return message;
}

}  // namespace tapesto
