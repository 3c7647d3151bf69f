// The root of the objects that can be copied into one another with Assign (fonts, pictures,
// graphics, and the ui layer's components).
#pragma once

#include "platform/base/ansi_string.h"
#include "platform/base/object.h"

class TPersistent : public TObject {
 public:
  // Copies Source into this object. The default asks Source to AssignTo this object, which
  // raises EConvertError "Cannot assign a <source class> to a <this class>".
  virtual void Assign(TPersistent* Source);
  virtual AnsiString ClassName() const { return "TPersistent"; }

 protected:
  virtual void AssignTo(TPersistent* Dest);
};
