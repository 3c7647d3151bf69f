// The exception classes of the class library that the program raises and catches.
#pragma once

#include <exception>
#include <string>

#include "platform/base/ansi_string.h"

// Carries an AnsiString message that a handler can read, or replace through SetMessage, and
// converts it to UTF-8 only when what() is called. The pointer from what() points into what_, so
// it lasts until the next what() call or the end of the object.
class Exception : public std::exception {
 public:
  explicit Exception(AnsiString message) : message_(std::move(message)) {}
  const AnsiString& Message() const { return message_; }
  void SetMessage(AnsiString message) { message_ = std::move(message); }
  // what() is UTF-8, for logs and test output.
  const char* what() const noexcept override;

 private:
  AnsiString message_;
  mutable std::string what_;
};

// Each use makes a class that adds only its own type, so that a catch clause can tell the errors
// apart.
#define QUILTARA_EXCEPTION(Name, Base)                 \
  class Name : public Base {                           \
   public:                                             \
    explicit Name(AnsiString message) : Base(std::move(message)) {} \
  }

QUILTARA_EXCEPTION(EConvertError, Exception);
QUILTARA_EXCEPTION(EInvalidCast, Exception);
QUILTARA_EXCEPTION(EInvalidOperation, Exception);
QUILTARA_EXCEPTION(EInvalidGraphic, Exception);
QUILTARA_EXCEPTION(EOutOfMemory, Exception);
QUILTARA_EXCEPTION(EListError, Exception);
QUILTARA_EXCEPTION(EBitsError, Exception);
QUILTARA_EXCEPTION(EPrinter, Exception);
QUILTARA_EXCEPTION(EStreamError, Exception);
// The base EStreamError lets one handler take read, write, open and create failures together.
QUILTARA_EXCEPTION(EReadError, EStreamError);
QUILTARA_EXCEPTION(EWriteError, EStreamError);
QUILTARA_EXCEPTION(EFOpenError, EStreamError);
QUILTARA_EXCEPTION(EFCreateError, EStreamError);

class EInOutError : public Exception {
 public:
  explicit EInOutError(AnsiString message, int error_code = 0)
      : Exception(std::move(message)), ErrorCode(error_code) {}
  // Stays 0 when the thrower gives no code.
  int ErrorCode;
};
