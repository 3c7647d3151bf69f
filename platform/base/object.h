// The root object class and the event types. Events are std::function: assignable,
// testable for "no handler" (operator bool) and copyable, so a caller can save a
// control's handler, detach it and attach it again.
#pragma once

#include <functional>

class TObject {
 public:
  TObject() = default;
  TObject(const TObject&) = delete;
  TObject& operator=(const TObject&) = delete;
  virtual ~TObject() = default;
};

// Dynamic cast that raises EInvalidCast on a wrong type, like the class library's "as".
template <typename T, typename U>
T* As(U* object);

using TNotifyEvent = std::function<void(TObject* Sender)>;

#include "platform/base/exceptions.h"

template <typename T, typename U>
T* As(U* object) {
  if (object == nullptr) return nullptr;
  T* result = dynamic_cast<T*>(object);
  if (result == nullptr) throw EInvalidCast("Invalid class typecast");
  return result;
}
