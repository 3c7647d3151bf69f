#include "platform/qt/qt_sys_probe.h"

#include <QCursor>
#include <QImage>
#include <QPixmap>

#include "platform/qt/qt_gdi_canvas.h"
#include "platform/qt/qt_ui_backend.h"

namespace plat::qt {

bool WidgetShowsCursor(TWinControl* control, HCURSOR cursor) {
  QWidget* widget = WidgetOf(control);
  if (widget == nullptr || cursor == nullptr) return false;
  QCursor shown = widget->cursor();
  if (shown.shape() != Qt::BitmapCursor) return false;
  QImage expected = CursorImage(cursor).convertToFormat(QImage::Format_ARGB32);
  QImage got = shown.pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
  TPoint hot = CursorHotSpot(cursor);
  return got == expected && shown.hotSpot() == QPoint(hot.x, hot.y);
}

bool RealisedAs(TWinControl* control, void* widget) {
  return WidgetOf(control) != nullptr && WidgetOf(control) == static_cast<QWidget*>(widget);
}

}  // namespace plat::qt
