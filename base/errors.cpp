#include "base/errors.h"

#include <cstdio>

#include "base/shift_jis.h"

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
  return EIniFileException(Format("%s に書き込めません", settingsFile.c_str()));
}

ERegistryException RegistryValueFailed(const std::string& valueName) {
  return ERegistryException(Format("'%s' の設定に失敗しました", valueName.c_str()));
}

EJPEG JpegError(int msgCode) { return EJPEG(Format("JPEG エラー #%d", msgCode)); }

EJPEG JpegTooManyScans() { return EJPEG("JPEG ファイルのスキャン数が多すぎます"); }

EFOpenError FileOpenFailed(const std::string& path, const std::string& systemText) {
  return EFOpenError(Format("ファイル \"%s\". %s は開けません", path.c_str(), systemText.c_str()));
}

EFCreateError FileCreateFailed(const std::string& path, const std::string& systemText) {
  return EFCreateError(
      Format("ファイル \"%s\". %s を作成できません", path.c_str(), systemText.c_str()));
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
  // Cut before a double-byte character that would lose its second byte.
  text.resize(WholeCharactersLength(text, kMax));
  while (!text.empty()) {
    unsigned char last = static_cast<unsigned char>(text.back());
    if (last > ' ' && last != '.') break;
    text.pop_back();
  }
  return text;
}

std::string ErrorBoxText(const std::string& message) {
  if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') return message + ".";
  return message;
}

}  // namespace tapesto
