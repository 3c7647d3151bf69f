/*
 * Turns an assignment round: Assign asks the source to copy itself out, and the default AssignTo
 * refuses with EConvertError.
 */
#include "platform/gdi/persistent.h"

#include "platform/base/exceptions.h"

void TPersistent::Assign(TPersistent* Source) {
  if (Source != nullptr) {
    Source->AssignTo(this);
    return;
  }
  throw EConvertError("Cannot assign a nil to a " + ClassName());
}

void TPersistent::AssignTo(TPersistent* Dest) {
  throw EConvertError("Cannot assign a " + ClassName() + " to a " + Dest->ClassName());
}
