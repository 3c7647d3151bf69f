#include "platform/qt/qt_application.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace plat::qt {

QApplication* EnsureApplication() {
  if (auto* existing = qobject_cast<QApplication*>(QCoreApplication::instance())) return existing;
  // Qt keeps references to argc and argv for the life of the application.
  static int argc = 1;
  static char name[] = "quiltara";
  static char* argv[] = {name, nullptr};
  static QApplication* app = [] {
    auto* created = new QApplication(argc, argv);
    // Qt's own dialogs (print, save) speak the interface's language when Qt's translations
    // are installed; without them they stay in English.
    auto* translator = new QTranslator(created);
    if (translator->load(QStringLiteral("qtbase_pt_BR"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
      created->installTranslator(translator);
    return created;
  }();
  return app;
}

}  // namespace plat::qt
