// The scroll box: a painted frame holding a viewport for the contents and native scroll bars.
#include <QScrollBar>

#include "platform/qt/qt_ui_hosts.h"
#include "platform/ui/application.h"
#include "platform/ui/scroll_box.h"

namespace plat::qt {

namespace {

class ScrollHost : public WidgetHost {
 public:
  ScrollHost(TScrollingWinControl* box, QWidget* parent)
      : WidgetHost(box, new PaintedWidget(box, parent, false)), box_(box) {
    // The viewport and both bars are Qt children of the frame widget, so they are deleted with it.
    viewport_ = new PaintedWidget(box, widget_, true);
    horz_ = new QScrollBar(Qt::Horizontal, widget_);
    vert_ = new QScrollBar(Qt::Vertical, widget_);
    // Clicking a bar must not take the focus away from the control that has it.
    horz_->setFocusPolicy(Qt::NoFocus);
    vert_->setFocusPolicy(Qt::NoFocus);
    // Layout also moves the bars, which emits this signal; syncing_ lets only changes made outside
    // Layout reach UserScrolled.
    QObject::connect(horz_, &QScrollBar::valueChanged, horz_, [this](int v) {
      if (!syncing_) Guarded(box_, [&] { box_->HorzScrollBar()->UserScrolled(v); });
    });
    QObject::connect(vert_, &QScrollBar::valueChanged, vert_, [this](int v) {
      if (!syncing_) Guarded(box_, [&] { box_->VertScrollBar()->UserScrolled(v); });
    });
  }

  QWidget* container() const override { return viewport_; }
  bool scrolls_contents() const override { return true; }

  // Scrolling moves the client origin up and left: at offset (0, 300) it lies at (0, -300), so a
  // child at top 320 appears at y 20 in the viewport.
  QPoint client_offset() const override {
    TPoint off = box_->ScrollOffset();
    return QPoint(-off.x, -off.y);
  }

  void Attached() override { SyncAll(); }

  void BoundsChanged() override {
    WidgetHost::BoundsChanged();
    Layout();
  }

  void StyleChanged() override { Layout(); }

  void ContentChanged() override {
    Layout();
    // The children's widgets move with the scroll positions.
    for (int i = 0; i < box_->ControlCount(); ++i)
      if (auto* w = dynamic_cast<TWinControl*>(box_->Controls(i)))
        if (w->Backend() != nullptr) w->Backend()->BoundsChanged();
    viewport_->update();
  }

  void Invalidate() override {
    WidgetHost::Invalidate();
    // The viewport is a widget of its own, so updating the frame alone would not be enough to
    // redraw the contents.
    viewport_->update();
  }

  void Repaint() override {
    WidgetHost::Repaint();
    if (viewport_->isVisible()) viewport_->repaint();
  }

 private:
  void Layout() {
    syncing_ = true;
    int frame = box_->FrameWidth();
    int cw = box_->ClientWidth(), ch = box_->ClientHeight();
    int bar = TControlScrollBar::Size();
    // With a frame of 2, a client of 200 by 100 and bars of 16, the viewport is at (2, 2), the
    // horizontal bar at (2, 102) and the vertical bar at (202, 2).
    viewport_->setGeometry(frame, frame, cw, ch);
    TControlScrollBar* h = box_->HorzScrollBar();
    TControlScrollBar* v = box_->VertScrollBar();
    horz_->setVisible(h->IsScrollBarVisible());
    vert_->setVisible(v->IsScrollBarVisible());
    horz_->setGeometry(frame, frame + ch, cw, bar);
    vert_->setGeometry(frame + cw, frame, bar, ch);
    // The range must precede the value, because a scroll bar clamps its value to the range it has
    // at that moment.
    horz_->setRange(0, h->MaxPosition());
    horz_->setPageStep(std::max(1, cw));
    horz_->setSingleStep(h->Increment());
    horz_->setValue(h->Position());
    vert_->setRange(0, v->MaxPosition());
    vert_->setPageStep(std::max(1, ch));
    vert_->setSingleStep(v->Increment());
    vert_->setValue(v->Position());
    syncing_ = false;
    // What the view shows changed: controls that waited out of it may be in it now.
    const TPoint off = box_->ScrollOffset();
    // The view in contents coordinates: offset (0, 300) with a client of 200 by 100 covers rows
    // 300 to 399.
    const QRect view(off.x, off.y, cw, ch);
    if (view != shown_) {
      // Stored before the call, so a Layout entered again from it with the same view does not
      // start another pass.
      shown_ = view;
      RealiseInView(box_);
    }
  }

  TScrollingWinControl* box_;
  PaintedWidget* viewport_;
  QScrollBar* horz_;
  QScrollBar* vert_;
  bool syncing_ = false;
  QRect shown_;  // the part of the contents in view when the waiting controls were last looked at
};

}  // namespace

std::unique_ptr<WidgetHost> MakeScrollHost(TScrollingWinControl* box, QWidget* parent) {
  return std::make_unique<ScrollHost>(box, parent);
}

}  // namespace plat::qt
