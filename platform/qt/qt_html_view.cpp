/*
 * Shows a converted page in a text browser widget that is made only when something first needs it.
 * Settings and geometry given earlier are kept and applied at that moment, while loading a page
 * makes the widget at once. A load rewrites the page, gives it a fresh picture cache and swaps in
 * a new document; printing builds a separate document from the same page and cache. Clicks come
 * back as keys, which are turned into the page's own link text before the caller's handler sees
 * them. The public methods at the end forward to this shared state or measure the live widget.
 */
#include "platform/qt/qt_html_view.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QTextLayout>
#include <QWheelEvent>

#include "platform/qt/qt_application.h"
#include "platform/sys/clipboard.h"

namespace plat::qt {

namespace {

AnsiString FromQ(const QString& s) {
  return Utf16ToAnsi(s.toStdU16String());
}

// Plain text as it is copied: the visible text, with a line break at the end of each line,
// paragraph and table (cell), and nothing of the document's own markers: no image
// placeholders, no frame markers, no spaces left at the end of a line.
QString PlainText(const QString& text) {
  constexpr char16_t kFrameStart = 0xFDD0, kFrameEnd = 0xFDD1;
  QString out;
  out.reserve(text.size());
  auto end_line = [&out] {
    while (!out.isEmpty() && out.back() == QLatin1Char(' ')) out.chop(1);
    out += QLatin1Char('\n');
  };
  for (QChar c : text) {
    switch (c.unicode()) {
      case QChar::ParagraphSeparator:
      case QChar::LineSeparator:
      case u'\n':
        end_line();
        break;
      case kFrameStart:
      case kFrameEnd:
        // A table starts or ends a line; it adds no empty one.
        if (!out.isEmpty() && out.back() != QLatin1Char('\n')) end_line();
        break;
      case QChar::ObjectReplacementCharacter:
        break;
      case QChar::Nbsp:
        // Becomes an ordinary space, so at the end of a line it is trimmed like one.
        out += QLatin1Char(' ');
        break;
      default:
        out += c;
    }
  }
  while (out.endsWith(QLatin1Char('\n'))) out.chop(1);
  return out;
}

// Splits 0xRRGGBB: 0x336699 gives red 51, green 102, blue 153.
QColor ColorOf(unsigned rgb) {
  return QColor((rgb >> 16) & 255, (rgb >> 8) & 255, rgb & 255);
}

}  // namespace

PageBrowser::PageBrowser(PageViewImpl* owner) : owner_(owner) {
  // With link opening off, QTextBrowser only emits anchorClicked. Otherwise it would try to
  // navigate to our internal key as if it were a document.
  setOpenLinks(false);
  setOpenExternalLinks(false);
  setUndoRedoEnabled(false);
  setFrameShape(QFrame::NoFrame);
  connect(this, &QTextBrowser::anchorClicked, this,
          [this](const QUrl& url) { owner_->LinkClicked(url); });
}

void PageBrowser::SetBorder(PageSettings::Border border) {
  border_ = border;
  ShowFrame();
}

void PageBrowser::ShowFrame() {
  bool on = border_ == PageSettings::kBorderAlways ||
            (border_ == PageSettings::kBorderFocused && hasFocus());
  // The frame keeps its width whether it shows or not: a view that narrowed when it took the
  // focus would wrap its lines anew and move the link under the click that focused it.
  if (border_ == PageSettings::kBorderNone) {
    setFrameShape(QFrame::NoFrame);
    return;
  }
  setFrameStyle(QFrame::Box | QFrame::Plain);
  setLineWidth(1);
  QPalette pal = palette();
  // An inactive frame is painted in the background colour, so it takes up its pixel without being
  // seen. This copies Base as it is now, so ShowFrame must run again after the background changes.
  pal.setColor(foregroundRole(), on ? pal.color(QPalette::Dark) : pal.color(QPalette::Base));
  setPalette(pal);
  update();
}

void PageBrowser::wheelEvent(QWheelEvent* event) {
  // The owner's handler goes first; when it returns true the wheel step is used up and nothing
  // scrolls here.
  auto& on_wheel = owner_->Facade()->OnWheel;
  if (on_wheel && on_wheel(event->angleDelta().y())) {
    event->accept();
    return;
  }
  // Scrolled here rather than by the base class, which hands the event on to the scroll bar,
  // where the window's input routing would see it a second time.
  const QPoint delta = event->angleDelta();
  const int lines = QApplication::wheelScrollLines();
  if (delta.y() != 0) {
    QScrollBar* bar = verticalScrollBar();
    // A wheel notch is 120 units, and turning away from the user is positive, hence the minus.
    // With 3 lines and a single step of 20, one notch moves 120 * 3 * 20 / 120 = 60 pixels.
    // Multiplying before dividing keeps the small deltas of fine wheels; the bar itself limits the
    // value to its range.
    bar->setValue(bar->value() - delta.y() * lines * bar->singleStep() / 120);
  }
  if (delta.x() != 0) {
    QScrollBar* bar = horizontalScrollBar();
    bar->setValue(bar->value() - delta.x() * lines * bar->singleStep() / 120);
  }
  event->accept();
}

void PageBrowser::focusInEvent(QFocusEvent* event) {
  QTextBrowser::focusInEvent(event);
  ShowFrame();
}

void PageBrowser::focusOutEvent(QFocusEvent* event) {
  QTextBrowser::focusOutEvent(event);
  ShowFrame();
}

PageViewImpl::PageViewImpl(PageView* facade)
    : cache(std::make_shared<ImageCache>()), facade_(facade) {
  page = std::make_shared<ConvertedPage>();
}

PageViewImpl::~PageViewImpl() {
  // A browser that the backend placed in a window dies with that window; otherwise it is ours.
  if (browser_) delete browser_.data();
}

// Does nothing while a browser exists. A new one is filled from page, cache and settings, which
// live outside the widget, so it shows whatever was loaded before.
void PageViewImpl::Ensure() {
  if (browser_) return;
  EnsureApplication();
  browser_ = new PageBrowser(this);
  // The browser is the document's parent, so deleting the browser frees the document too.
  document_ = new PageDocument(page, cache, browser_);
  // The style must come before setHtml: Qt uses a default style sheet only while it parses HTML,
  // so one set afterwards would not reach the text already there.
  ApplyStyle(*document_, PageStyle{settings.font_name, settings.pre_font_name, settings.font_size,
                                   settings.background});
  document_->setHtml(page->html);
  browser_->setDocument(document_);
  Apply(settings);
  ApplyGeometry();
}

// Without a browser the rectangle just waits in geometry_ until Ensure() makes one; a later call
// replaces it.
void PageViewImpl::SetGeometry(const QRect& geometry) {
  geometry_ = geometry;
  if (browser_) ApplyGeometry();
}

void PageViewImpl::ApplyGeometry() {
  if (!geometry_) return;
  QWidget* w = browser_.data();
  w->setGeometry(*geometry_);
  // Each rectangle is applied once, so a later call cannot undo a move made by the widget's window
  // in the meantime.
  geometry_.reset();
  if (w->testAttribute(Qt::WA_PendingResizeEvent)) {
    // A hidden widget hears of its size only when shown; the scroll range is needed before.
    QResizeEvent event(w->size(), QSize());
    QCoreApplication::sendEvent(w, &event);
    // The event has just been delivered by hand; clearing the flag keeps Qt from sending it again
    // when the widget is shown.
    w->setAttribute(Qt::WA_PendingResizeEvent, false);
  }
}

PageBrowser* PageViewImpl::Browser() {
  Ensure();
  return browser_.data();
}

// Without a browser this only records the settings, and Ensure() calls it again once there is one.
void PageViewImpl::Apply(const PageSettings& s) {
  settings = s;
  if (!browser_) return;
  QPalette pal = browser_->palette();
  pal.setColor(QPalette::Base, ColorOf(s.background));
  pal.setColor(QPalette::Text, Qt::black);
  browser_->setPalette(pal);
  browser_->setTextInteractionFlags(s.no_select
                                        ? Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard
                                        : Qt::TextBrowserInteraction);
  // Comes after setPalette because a hidden frame takes its colour from the new Base.
  browser_->SetBorder(s.border);
  ApplyStyle(*document_, PageStyle{s.font_name, s.pre_font_name, s.font_size, s.background});
}

void PageViewImpl::Load(const AnsiString& text, const AnsiString& base) {
  Ensure();
  source = text;
  page = std::make_shared<ConvertedPage>(ConvertPage(text, base));
  // Each page reads its pictures afresh; within a page each file is read once.
  cache = std::make_shared<ImageCache>();
  auto* doc = new PageDocument(page, cache, browser_);
  ApplyStyle(*doc, PageStyle{settings.font_name, settings.pre_font_name, settings.font_size,
                             settings.background});
  doc->setHtml(page->html);
  PageDocument* old = document_;
  document_ = doc;
  browser_->setDocument(doc);
  // setDocument() does not delete the document it replaces, and the browser must have let go of it
  // before it is freed.
  delete old;
  // Lay the whole page out now, so that its height and the scroll range are known at once.
  doc->documentLayout()->documentSize();
  browser_->verticalScrollBar()->setValue(0);
}

void PageViewImpl::LinkClicked(const QUrl& url) {
  // LinkFor returns a copy, so the text stays valid even if the handler loads another page and
  // this document is deleted. A key that is not ours, or is out of range, ends the click here.
  std::optional<AnsiString> src = document_ ? document_->LinkFor(url.toString()) : std::nullopt;
  if (!src) return;
  bool handled = false;
  if (facade_->OnHotSpot) facade_->OnHotSpot(*src, handled);
  if (handled) return;
  // Unhandled: only a jump within the page; nothing is ever opened or fetched.
  if (!src->empty() && (*src)[0] == '#')
    browser_->scrollToAnchor(QString::fromStdString(AnsiToUtf8(src->substr(1))));
}

// The caller owns the result, which has no parent and leaves the screen's document alone. Sharing
// the cache means that pictures already decoded for the screen are not read again.
std::unique_ptr<PageDocument> PageViewImpl::PrintDocument(const QSizeF& page_size) const {
  auto doc = std::make_unique<PageDocument>(page, cache);
  ApplyStyle(*doc, PageStyle{settings.font_name, settings.pre_font_name, settings.font_size,
                             settings.background});
  doc->setHtml(page->html);
  // Our own margins only: Qt would add a document margin of its own otherwise.
  doc->setDocumentMargin(0);
  // A page size makes Qt break the text into pages, which gives pageCount() its meaning for the
  // printing code.
  doc->setPageSize(page_size);
  return doc;
}

}  // namespace plat::qt

namespace plat {

using qt::PageBrowser;
using qt::PageViewImpl;

PageView::PageView() : impl_(std::make_unique<PageViewImpl>(this)) {}
PageView::~PageView() = default;

void* PageView::Widget() {
  // Cast to QWidget* before the type is lost: whoever receives the void* must cast it back to
  // exactly QWidget*.
  return static_cast<QWidget*>(impl_->Browser());
}

void PageView::SetBounds(int left, int top, int width, int height) {
  impl_->SetGeometry(QRect(left, top, width, height));
}

bool PageView::Placed() const {
  // Browser() would create the widget just to answer the question; a null here simply means not
  // placed.
  const PageBrowser* b = impl_->MadeBrowser();
  return b != nullptr && b->parentWidget() != nullptr;
}

void PageView::SetSettings(const PageSettings& settings) {
  impl_->Apply(settings);
}
const PageSettings& PageView::Settings() const {
  return impl_->settings;
}

void PageView::LoadFromString(const AnsiString& page, const AnsiString& base) {
  impl_->Load(page, base);
}
const AnsiString& PageView::Source() const {
  return impl_->source;
}

// Even this const query makes the browser if there is none, as do the other measuring methods
// below.
int PageView::VScrollBarPosition() const {
  return impl_->Browser()->verticalScrollBar()->value();
}

void PageView::SetVScrollBarPosition(int pixels) {
  QScrollBar* bar = impl_->Browser()->verticalScrollBar();
  int value = std::clamp(pixels, 0, bar->maximum());
  if (value != bar->value()) bar->setValue(value);
}

int PageView::VScrollBarMax() const {
  return impl_->Browser()->verticalScrollBar()->maximum();
}

int PageView::DocumentHeight() const {
  return static_cast<int>(impl_->Browser()->document()->documentLayout()->documentSize().height());
}

void PageView::SelectAll() {
  impl_->Browser()->selectAll();
}

// Counts the characters of the copied text, not document positions, so picture placeholders do not
// count. The result is negative when the cursor stands before the anchor, that is, after selecting
// backwards.
int PageView::SelLength() const {
  QTextCursor c = impl_->Browser()->textCursor();
  if (!c.hasSelection()) return 0;
  int n = static_cast<int>(SelText().size());
  return c.position() < c.anchor() ? -n : n;
}

void PageView::SetSelLength(int length) {
  PageBrowser* b = impl_->Browser();
  QTextCursor c = b->textCursor();
  if (length == 0) {
    c.clearSelection();
  } else {
    int start = c.selectionStart();
    // characterCount() includes the final paragraph separator, so the last valid cursor position
    // is one less: a count of 21 limits end to 20. A negative length puts the cursor before the
    // anchor.
    int end = std::clamp(start + length, 0, b->document()->characterCount() - 1);
    c.setPosition(start);
    c.setPosition(end, QTextCursor::KeepAnchor);
  }
  b->setTextCursor(c);
}

AnsiString PageView::SelText() const {
  return qt::FromQ(qt::PlainText(impl_->Browser()->textCursor().selectedText()));
}

AnsiString PageView::Text() const {
  return qt::FromQ(qt::PlainText(impl_->Browser()->document()->toPlainText()));
}

void PageView::CopyToClipboard() {
  Clipboard()->SetAsText(SelText());
}

// Gives one area per anchor fragment, in viewport coordinates, so the results depend on the
// current scroll position. A link whose formatting changes midway yields several areas with the
// same src.
std::vector<PageView::LinkArea> PageView::LinkAreas() {
  std::vector<LinkArea> areas;
  PageBrowser* b = impl_->Browser();
  QTextDocument* doc = b->document();
  QAbstractTextDocumentLayout* layout = doc->documentLayout();
  const int dx = b->horizontalScrollBar()->value(), dy = b->verticalScrollBar()->value();
  for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
    QRectF block_rect = layout->blockBoundingRect(block);
    QTextLayout* tl = block.layout();
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      QTextFragment f = it.fragment();
      if (!f.isValid() || !f.charFormat().isAnchor()) continue;
      // Text lines count from the start of their block: a fragment at 45 of length 4 in a block at
      // 40 runs from 5 to 9.
      int from = f.position() - block.position(), to = from + f.length();
      QTextLine line = tl->lineForTextPosition(from);
      if (!line.isValid()) continue;
      qreal x1 = line.cursorToX(from), x2 = line.cursorToX(to);
      auto src = impl_->Document() ? impl_->Document()->LinkFor(f.charFormat().anchorHref())
                                   : std::nullopt;
      LinkArea a;
      // An anchor without one of our keys, such as a named jump target, is still listed, with an
      // empty src.
      a.src = src ? *src : AnsiString();
      a.left = static_cast<int>(block_rect.left() + x1) - dx;
      a.right = static_cast<int>(block_rect.left() + x2) - dx;
      a.top = static_cast<int>(block_rect.top() + line.y()) - dy;
      a.bottom = static_cast<int>(block_rect.top() + line.y() + line.height()) - dy;
      areas.push_back(a);
    }
  }
  return areas;
}

unsigned PageView::PixelAt(int x, int y) {
  QWidget* viewport = impl_->Browser()->viewport();
  QImage image = viewport->grab().toImage();
  // A point outside the viewport gives 0, which is the same value as a black pixel.
  if (!image.valid(x, y)) return 0;
  return image.pixel(x, y) & 0xFFFFFF;
}

// Pixels run row by row from the top left, so (x, y) is at y * width + x: (3, 2) in a width of 100
// is entry 203. The conversion to RGB32 is what allows each row to be read as QRgb.
std::vector<unsigned> PageView::Snapshot(int& width, int& height) {
  QImage image =
      impl_->Browser()->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  width = image.width();
  height = image.height();
  std::vector<unsigned> pixels;
  pixels.reserve(static_cast<std::size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < width; ++x) pixels.push_back(row[x] & 0xFFFFFF);
  }
  return pixels;
}

// sendEvent delivers at once, so a link handler has already run when this returns. Press and
// release share one point, which Qt takes as a click and not as a drag selection.
void PageView::ClickAt(int x, int y) {
  QWidget* viewport = impl_->Browser()->viewport();
  QPointF local(x, y);
  QPointF global = viewport->mapToGlobal(local);
  QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QCoreApplication::sendEvent(viewport, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QCoreApplication::sendEvent(viewport, &release);
}

// delta is in angle units, 120 to a notch, positive for scrolling up. It takes the same path as a
// real wheel, so OnWheel may consume it.
void PageView::WheelAt(int x, int y, int delta) {
  QWidget* viewport = impl_->Browser()->viewport();
  QPointF local(x, y);
  QWheelEvent wheel(local, viewport->mapToGlobal(local), QPoint(), QPoint(0, delta), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(viewport, &wheel);
}

// Starts again from zero with each Load, which replaces the cache. Failed reads count, as do reads
// made for printing.
int PageView::ImageLoads() const {
  return impl_->cache->LoadCount();
}

}  // namespace plat
