#include "platform/ui/form_reader.h"

namespace plat {

// Layouts are not read yet: a form keeps what its constructor made.
void ReadFormLayout(TForm&) {}

}  // namespace plat
