#include "platform/ui/backend.h"
#include "platform/ui/qt_screen.h"

namespace plat {

std::unique_ptr<ControlBackend> CreateControlBackend(TWinControl*) {
  return std::make_unique<ControlBackend>();
}

void CursorsChanged() {}

}  // namespace plat
