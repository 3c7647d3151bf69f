/*
 * Reports what the Qt widgets behind the controls really show, read from the widgets instead of
 * the controls' own state. Apart from QtText, each function starts from WidgetOf, and a control
 * without a widget gives false, null, an empty string or the point (-1, -1). MinimiseWindow is the
 * one that changes something, and does nothing without a widget.
 */
#include "platform/qt/qt_sys_probe.h"

#include <QCoreApplication>
#include <QCursor>
#include <QImage>
#include <QPixmap>
#include <QTreeWidget>
#include <QWindow>

#include "platform/qt/qt_application.h"
#include "platform/qt/qt_gdi_canvas.h"
#include "platform/qt/qt_ui_backend.h"
#include "platform/qt/qt_ui_hosts.h"
#include "platform/ui/forms.h"
#include "platform/ui/screen.h"

namespace plat::qt {

bool WidgetShowsCursor(TWinControl* control, HCURSOR cursor) {
  QWidget* widget = WidgetOf(control);
  if (widget == nullptr || cursor == nullptr) return false;
  QCursor shown = widget->cursor();
  // A standard shape carries no pixmap to compare, so only bitmap cursors can match.
  if (shown.shape() != Qt::BitmapCursor) return false;
  // QImage equality also compares formats, so both sides are brought to the same one first.
  QImage expected = CursorImage(cursor).convertToFormat(QImage::Format_ARGB32);
  QImage got = shown.pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
  TPoint hot = CursorHotSpot(cursor);
  return got == expected && shown.hotSpot() == QPoint(hot.x, hot.y);
}

bool RealisedAs(TWinControl* control, void* widget) {
  // The null test keeps a null widget from matching a control that has none.
  return WidgetOf(control) != nullptr && WidgetOf(control) == static_cast<QWidget*>(widget);
}

TPoint NativeTreeRow(TWinControl* tree, const AnsiString& text) {
  auto* view = qobject_cast<QTreeWidget*>(WidgetOf(tree));
  if (view == nullptr) return TPoint{-1, -1};
  // Searches all levels for the exact text; with duplicates the first one found is used.
  const auto found = view->findItems(ToQ(text), Qt::MatchExactly | Qt::MatchRecursive);
  if (found.isEmpty()) return TPoint{-1, -1};
  // An item under a folded row has no place.
  const QRect row = view->visualItemRect(found.first());
  if (!row.isValid()) return TPoint{-1, -1};
  // Item rectangles are relative to the viewport, which sits inside the view's frame and below its
  // header.
  QPoint at = view->viewport()->mapTo(view, row.center());
  TPoint o = tree->ClientOrigin();
  return TPoint{at.x() - o.x, at.y() - o.y};
}

AnsiString NativeTreeSelection(TWinControl* tree) {
  auto* view = qobject_cast<QTreeWidget*>(WidgetOf(tree));
  if (view == nullptr) return AnsiString();
  // The current row comes before the bar and the selected ones after it: "B|A,B", or "|" when
  // there is neither.
  QString out = view->currentItem() != nullptr ? view->currentItem()->text(0) : QString();
  out += QLatin1Char('|');
  const auto selected = view->selectedItems();
  for (int i = 0; i < selected.size(); ++i)
    out += (i > 0 ? QStringLiteral(",") : QString()) + selected[i]->text(0);
  return FromQ(out);
}

AnsiString QtText(const char* context, const char* source) {
  EnsureApplication();
  return FromQ(QCoreApplication::translate(context, source));
}

bool ShowsControlFont(TWinControl* control) {
  QWidget* w = WidgetOf(control);
  if (w == nullptr) return false;
  const QFont want = ToQFont(control->Font()), got = w->font();
  return got.family() == want.family() && got.pixelSize() == want.pixelSize() &&
         got.bold() == want.bold() && got.italic() == want.italic();
}

TCustomForm* WindowOwner(TCustomForm* form) {
  QWidget* w = WidgetOf(form);
  // There is no window handle until the native window has been created, so a form not yet shown
  // may have no owner to report.
  QWindow* owner =
      w != nullptr && w->windowHandle() ? w->windowHandle()->transientParent() : nullptr;
  if (owner == nullptr || Screen == nullptr) return nullptr;
  for (int i = 0; i < Screen->FormCount(); ++i)
    if (QWidget* f = WidgetOf(Screen->Forms(i)); f != nullptr && f->windowHandle() == owner)
      return Screen->Forms(i);
  return nullptr;
}

bool AsksForTitleBar(TCustomForm* form) {
  QWidget* w = WidgetOf(form);
  return w != nullptr && !w->windowFlags().testFlag(Qt::FramelessWindowHint);
}

void MinimiseWindow(TCustomForm* form) {
  // Adding the flag to the present state keeps a maximised window maximised when it is restored.
  if (QWidget* w = WidgetOf(form)) w->setWindowState(w->windowState() | Qt::WindowMinimized);
}

bool WindowMinimised(TCustomForm* form) {
  QWidget* w = WidgetOf(form);
  return w != nullptr && w->isMinimized();
}

}  // namespace plat::qt
