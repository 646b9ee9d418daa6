// The program's errors. Each carries its message in UTF-8: the program's own text, with
// the user's data (a path) or the system's text in it where the error names them; nothing
// below the application catches them.
#pragma once

#include <exception>
#include <string>

namespace tapesto {

class Exception : public std::exception {
 public:
  explicit Exception(std::string message) : message_(std::move(message)) {}
  explicit Exception(const char* message) : message_(message) {}
  const std::string& Message() const noexcept { return message_; }
  const char* what() const noexcept override { return message_.c_str(); }
  // The class's own name, as a fatal error box shows it.
  virtual const char* ClassName() const noexcept { return "Exception"; }

 private:
  std::string message_;
};

#define TAPESTO_ERROR_CLASS(Name, Base)                               \
  class Name : public Base {                                          \
   public:                                                            \
    using Base::Base;                                                 \
    const char* ClassName() const noexcept override { return #Name; } \
  }

TAPESTO_ERROR_CLASS(EInvalidOperation, Exception);
TAPESTO_ERROR_CLASS(EIniFileException, Exception);
TAPESTO_ERROR_CLASS(ERegistryException, Exception);
TAPESTO_ERROR_CLASS(EJPEG, Exception);
TAPESTO_ERROR_CLASS(EOutOfMemory, Exception);
TAPESTO_ERROR_CLASS(EOutOfResources, EOutOfMemory);
TAPESTO_ERROR_CLASS(EConvertError, Exception);
TAPESTO_ERROR_CLASS(EStreamError, Exception);
TAPESTO_ERROR_CLASS(EFOpenError, EStreamError);
TAPESTO_ERROR_CLASS(EFCreateError, EStreamError);
TAPESTO_ERROR_CLASS(EReadError, EStreamError);
TAPESTO_ERROR_CLASS(EWriteError, EStreamError);

#undef TAPESTO_ERROR_CLASS

// The errors with their texts, placeholders filled.
EIniFileException IniCannotWrite(const std::string& settingsFile);
ERegistryException RegistryValueFailed(const std::string& valueName);
// A value of a registry key that could not be written or deleted: the key (as the registry
// editor names it) and the value, with the system's reason when it gave one.
ERegistryException RegistryValueNotWritten(const std::string& key, const std::string& valueName,
                                           const std::string& reason);
ERegistryException RegistryValueNotDeleted(const std::string& key, const std::string& valueName,
                                           const std::string& reason);
EJPEG JpegError(int msgCode);
// A JPEG file with more scans than any encoder writes, refused before it ties the
// program up.
EJPEG JpegTooManyScans();
// systemText: the system's description of the error, already trimmed (TrimSystemText).
EFOpenError FileOpenFailed(const std::string& path, const std::string& systemText);
EFCreateError FileCreateFailed(const std::string& path, const std::string& systemText);
EReadError StreamReadFailed();
EWriteError StreamWriteFailed();
EStreamError MemoryStreamOutOfMemory();
EOutOfMemory OutOfMemory();
// The bitmap could not be had: the system's own text, or a fixed one when it gives none.
EOutOfResources OutOfResources(const std::string& systemText);
// The system's text for an error as file errors show it: at most 255 characters, never half
// of one, with trailing blanks, control characters, "." and "。" removed.
std::string TrimSystemText(std::string text);

// The text of the application's error box for a message: "." is appended when the
// message is not empty and its last byte sorts after ".".
std::string ErrorBoxText(const std::string& message);

}  // namespace tapesto
