// Private to platform/: the one Qt application object of the process.
#pragma once

class QApplication;

namespace plat::qt {

// Creates the QApplication on first use (fonts, images and widgets all need it) and returns it.
// Under QT_QPA_PLATFORM=offscreen no display is needed.
QApplication* EnsureApplication();

}  // namespace plat::qt
