/*
 * Puts the page engine, a PageView, into a control that windows and layouts can use. The control
 * keeps its own copy of the display settings and hands the whole set to the view whenever one
 * changes; page, selection and printing calls pass straight through. Link clicks and wheel turns
 * come back from the view through two callbacks set in the constructor. The view's widget also
 * serves as the control's native widget, so sizing and wheel handling depend on whether it has
 * been placed in a window.
 */
#include "platform/html/html_viewer.h"

#include <QWidget>

#include "platform/ui/backend.h"
#include "platform/ui/messages.h"
#include "platform/ui/published.h"

namespace {

// Swaps red and blue, since the view wants 0xRRGGBB: 0x000080FF becomes 0xFF8000.
unsigned RgbOf(TColor color) {
  TColor c = ColorToRGB(color);  // 0x00BBGGRR
  unsigned v = static_cast<unsigned>(c);
  return ((v & 0xFF) << 16) | (v & 0xFF00) | ((v >> 16) & 0xFF);
}

}  // namespace

THTMLViewer::THTMLViewer(TComponent* AOwner)
    : TWinControl(AOwner), view_(std::make_unique<plat::PageView>()) {
  SetTabStop(true);
  // OnHotSpotClick is looked up at each click, so it may be set or changed later. Without a
  // handler, handled stays as the view passed it.
  view_->OnHotSpot = [this](const AnsiString& src, bool& handled) {
    if (OnHotSpotClick) OnHotSpotClick(this, src, handled);
  };
  // The wheel goes the way of every control's wheel (to its form); the view scrolls by itself
  // only when nobody took it. Once the backend hosts the view, it routes the wheel itself.
  view_->OnWheel = [this](int delta) {
    // A parent widget means the backend hosts the view and routes the wheel; delivering it here as
    // well would handle one turn twice.
    if (static_cast<QWidget*>(view_->Widget())->parentWidget() != nullptr) return false;
    TMessage m;
    m.Msg = WM_MOUSEWHEEL;
    // The turn goes in the high word, as WM_MOUSEWHEEL carries it; the zero low word reports no
    // keys or buttons held.
    m.WParam = MAKEWPARAM(0, delta);
    return plat::DeliverInput(this, m);
  };
  ApplySettings();
}

THTMLViewer::~THTMLViewer() {
  // The window goes first, while the control is whole: its host may still route events of
  // the widget's last moments to us.
  DestroyHandle();
}

void THTMLViewer::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  // The base call comes first because the size given to the view is read back from the control,
  // not taken from the arguments.
  TWinControl::SetBounds(ALeft, ATop, AWidth, AHeight);
  // Until the backend places the view in a window, it is sized here, so that its scroll range
  // and page layout are right before it is shown.
  if (!view_->Placed()) view_->SetBounds(0, 0, Width(), Height());
}

// Returns the view's existing widget under a new parent instead of making one, so a page loaded
// earlier is still there. From then on the widget dies with Parent.
QWidget* THTMLViewer::CreateNativeWidget(QWidget* Parent) {
  auto* widget = static_cast<QWidget*>(view_->Widget());
  widget->setParent(Parent);
  return widget;
}

// Sends the complete set each time, so a new setting must be filled in here or the view falls back
// to the PageSettings default. Character set and history count are not sent, as the view does not
// use them.
void THTMLViewer::ApplySettings() {
  plat::PageSettings s;
  s.background = RgbOf(def_background_);
  s.font_name = def_font_name_;
  s.pre_font_name = def_pre_font_name_;
  s.font_size = def_font_size_;
  s.no_select = no_select_;
  // The two enums order their values differently, so they are mapped by name rather than cast.
  s.border = border_style_ == htFocused  ? plat::PageSettings::kBorderFocused
             : border_style_ == htSingle ? plat::PageSettings::kBorderAlways
                                         : plat::PageSettings::kBorderNone;
  view_->SetSettings(s);
}

void THTMLViewer::SetDefBackground(TColor value) {
  def_background_ = value;
  ApplySettings();
}
void THTMLViewer::SetBorderStyle(THTMLBorderStyle value) {
  border_style_ = value;
  ApplySettings();
}
void THTMLViewer::SetDefFontName(const AnsiString& value) {
  def_font_name_ = value;
  ApplySettings();
}
void THTMLViewer::SetDefPreFontName(const AnsiString& value) {
  def_pre_font_name_ = value;
  ApplySettings();
}
void THTMLViewer::SetDefFontSize(int value) {
  def_font_size_ = value;
  ApplySettings();
}
void THTMLViewer::SetNoSelect(bool value) {
  no_select_ = value;
  ApplySettings();
}

void THTMLViewer::LoadFromString(const AnsiString& S, const AnsiString& Reference) {
  view_->LoadFromString(S, Reference);
}
int THTMLViewer::VScrollBarPosition() const {
  return view_->VScrollBarPosition();
}
void THTMLViewer::SetVScrollBarPosition(int value) {
  view_->SetVScrollBarPosition(value);
}
void THTMLViewer::SelectAll() {
  view_->SelectAll();
}
int THTMLViewer::SelLength() const {
  return view_->SelLength();
}
void THTMLViewer::SetSelLength(int value) {
  view_->SetSelLength(value);
}
AnsiString THTMLViewer::SelText() const {
  return view_->SelText();
}
void THTMLViewer::CopyToClipboard() {
  view_->CopyToClipboard();
}
// The print layout travels with each call, so changed margins or scale count from the next call on
// without ApplySettings. Page counts go stale when they change.
int THTMLViewer::NumPrinterPages() {
  return view_->NumPrinterPages(print_);
}
void THTMLViewer::Print(int FromPage, int ToPage) {
  view_->Print(FromPage, ToPage, print_);
}

namespace {
const plat::IntIdents& CharsetNames() {
  static const plat::IntIdents table = {{"ANSI_CHARSET", 0}, {"DEFAULT_CHARSET", 1}};
  return table;
}
}  // namespace

// The names stand in the order in which THTMLBorderStyle declares its values.
PUBLISHED_ENUM(THTMLBorderStyle, "htFocused", "htNone", "htSingle");

// The defaults repeat the field initialisers of the class and, for TabStop, the constructor's
// SetTabStop(true); a change in one place needs the same change in the other. Setters that call
// ApplySettings update the view as each property is set.
PUBLISHED_CLASS(THTMLViewer, TWinControl) {
  Property("BorderStyle", &THTMLViewer::BorderStyle, &THTMLViewer::SetBorderStyle)
      .Default(htFocused);
  Property("CharSet", &THTMLViewer::CharSet, &THTMLViewer::SetCharSet)
      .Default(1)
      .Idents(CharsetNames());
  Property("DefBackground", &THTMLViewer::DefBackground, &THTMLViewer::SetDefBackground)
      .Idents(plat::ColorIdents());
  Property("DefFontName", &THTMLViewer::DefFontName, &THTMLViewer::SetDefFontName);
  Property("DefFontSize", &THTMLViewer::DefFontSize, &THTMLViewer::SetDefFontSize).Default(12);
  Property("DefPreFontName", &THTMLViewer::DefPreFontName, &THTMLViewer::SetDefPreFontName);
  Property("HistoryMaxCount", &THTMLViewer::HistoryMaxCount, &THTMLViewer::SetHistoryMaxCount)
      .Default(0);
  Property("NoSelect", &THTMLViewer::NoSelect, &THTMLViewer::SetNoSelect).Default(false);
  Property("TabStop", &THTMLViewer::TabStop, &THTMLViewer::SetTabStop).Default(true);
  Property("PrintMarginBottom", &THTMLViewer::PrintMarginBottom,
           &THTMLViewer::SetPrintMarginBottom);
  Property("PrintMarginLeft", &THTMLViewer::PrintMarginLeft, &THTMLViewer::SetPrintMarginLeft);
  Property("PrintMarginRight", &THTMLViewer::PrintMarginRight, &THTMLViewer::SetPrintMarginRight);
  Property("PrintMarginTop", &THTMLViewer::PrintMarginTop, &THTMLViewer::SetPrintMarginTop);
  Property("PrintScale", &THTMLViewer::PrintScale, &THTMLViewer::SetPrintScale);
  Event("OnHotSpotClick", &THTMLViewer::OnHotSpotClick);
}
