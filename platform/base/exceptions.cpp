/*
 * Converts the message to UTF-8 on each call and keeps the result in the object.
 */
#include "platform/base/exceptions.h"

const char* Exception::what() const noexcept {
  what_ = AnsiToUtf8(message_);
  return what_.c_str();
}
