#include "platform/qt/qt_application.h"

#include <QApplication>

namespace plat::qt {

QApplication* EnsureApplication() {
  if (auto* existing = qobject_cast<QApplication*>(QCoreApplication::instance())) return existing;
  // Qt keeps references to argc and argv for the life of the application.
  static int argc = 1;
  static char name[] = "quiltara";
  static char* argv[] = {name, nullptr};
  static QApplication* app = new QApplication(argc, argv);
  return app;
}

}  // namespace plat::qt
