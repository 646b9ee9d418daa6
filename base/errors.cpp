/*
 * Builds the exceptions for the program's failures with their messages filled in, and returns them
 * for the caller to throw. The file errors embed system text that has been through TrimSystemText;
 * ErrorBoxText finishes a message for display.
 */
#include "base/errors.h"

#include <cstdio>

#include "base/text.h"

namespace tapesto {

namespace {

// Fills the one %s or %d of a fixed message.
template <typename... Args>
std::string Format(const char* format, Args... args) {
  // The first call only measures and the second writes; size + 1 makes room for the terminating
  // zero, which lands on the string's own.
  int size = std::snprintf(nullptr, 0, format, args...);
  std::string text(static_cast<size_t>(size), '\0');
  std::snprintf(text.data(), text.size() + 1, format, args...);
  return text;
}

}  // namespace

EIniFileException IniCannotWrite(const std::string& settingsFile) {
  return EIniFileException(settingsFile + " に書き込めません");
}

ERegistryException RegistryValueFailed(const std::string& valueName) {
  return ERegistryException(Format("'%s' の設定に失敗しました", valueName.c_str()));
}

namespace {

// Puts the reason in parentheses; an empty one leaves no "()" behind.
std::string WithReason(std::string text, const std::string& reason) {
  return reason.empty() ? text : text + " (" + reason + ")";
}

}  // namespace

ERegistryException RegistryValueNotWritten(const std::string& key, const std::string& valueName,
                                           const std::string& reason) {
  return ERegistryException(WithReason(
      "レジストリ キー " + key + " に値 \"" + valueName + "\" を書き込めません", reason));
}

ERegistryException RegistryValueNotDeleted(const std::string& key, const std::string& valueName,
                                           const std::string& reason) {
  return ERegistryException(WithReason(
      "レジストリ キー " + key + " の値 \"" + valueName + "\" を削除できません", reason));
}

EJPEG JpegError(int msgCode) { return EJPEG(Format("JPEG エラー #%d", msgCode)); }

EJPEG JpegTooManyScans() { return EJPEG("JPEG ファイルのスキャン数が多すぎます"); }

namespace {

// "ファイル "path". system text" and the program's ending.
std::string NamingAFile(const std::string& path, const std::string& systemText,
                        const char* ending) {
  // No blank is added before ending, so each caller's ending brings its own; systemText must
  // arrive without its full stop, as the sentence runs on after it.
  return "ファイル \"" + path + "\". " + systemText + ending;
}

}  // namespace

EFOpenError FileOpenFailed(const std::string& path, const std::string& systemText) {
  return EFOpenError(NamingAFile(path, systemText, " は開けません"));
}

EFCreateError FileCreateFailed(const std::string& path, const std::string& systemText) {
  return EFCreateError(NamingAFile(path, systemText, " を作成できません"));
}

EReadError StreamReadFailed() { return EReadError("ストリームからの読み込みエラー"); }

EWriteError StreamWriteFailed() { return EWriteError("ストリームへの書き込みエラー"); }

EStreamError MemoryStreamOutOfMemory() {
  return EStreamError("メモリストリームの拡大中にメモリが足りなくなりました");
}

EOutOfMemory OutOfMemory() { return EOutOfMemory("メモリが足りません"); }

EOutOfResources OutOfResources(const std::string& systemText) {
  return EOutOfResources(systemText.empty() ? std::string("システム リソースが足りません")
                                            : systemText);
}

std::string TrimSystemText(std::string text) {
  constexpr size_t kMax = 255;
  // The cut comes before the trimming, so blanks or stops that it leaves at the end are removed
  // too.
  text.resize(WholeCharactersLength(text, kMax));
  // The Japanese full stop ends the system's sentences as "." does the English ones.
  constexpr std::string_view kIdeographicStop = "。";
  for (;;) {
    // This stop is several bytes long, none of which the single-byte test below would remove.
    // Looping over both tests clears mixed endings: "x。. " becomes "x".
    if (text.ends_with(kIdeographicStop)) {
      text.resize(text.size() - kIdeographicStop.size());
      continue;
    }
    if (text.empty()) break;
    // Unsigned, because a byte of a UTF-8 character may be negative as a plain char and would then
    // be dropped like a control character.
    const unsigned char last = static_cast<unsigned char>(text.back());
    if (last > ' ' && last != '.') break;
    text.pop_back();
  }
  return text;
}

std::string ErrorBoxText(const std::string& message) {
  // A message ending in ")" or "!" gets no stop, as these sort before "."; one ending in a
  // Japanese character does, its last byte being at least 0x80.
  if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') return message + ".";
  return message;
}

}  // namespace tapesto
