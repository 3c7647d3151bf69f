// The page view control: shows a topic page (HTML in Windows-1252) with its pictures, lets the
// reader scroll and select, hands every link click to OnHotSpotClick, and copies and prints
// the page.
#pragma once

#include <functional>
#include <memory>

#include "platform/base/base.h"
#include "platform/gdi/colors.h"
#include "platform/html/page_view.h"
#include "platform/ui/controls.h"

enum THTMLBorderStyle { htFocused, htNone, htSingle };

// SRC is the link as the page wrote it; setting Handled keeps the view from following it.
using THotSpotClickEvent =
    std::function<void(TObject* Sender, const AnsiString& SRC, bool& Handled)>;

class THTMLViewer : public TWinControl {
 public:
  explicit THTMLViewer(TComponent* AOwner);
  ~THTMLViewer() override;
  AnsiString ClassName() const override { return "THTMLViewer"; }
  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
  QWidget* CreateNativeWidget(QWidget* Parent) override;

  TColor DefBackground() const { return def_background_; }
  void SetDefBackground(TColor value);
  // htFocused: a frame while the view has the focus; htSingle: always; htNone: never.
  THTMLBorderStyle BorderStyle() const { return border_style_; }
  void SetBorderStyle(THTMLBorderStyle value);
  // The view keeps no history of pages; the count is kept for the layouts.
  int HistoryMaxCount() const { return history_max_count_; }
  void SetHistoryMaxCount(int value) { history_max_count_ = value; }
  const AnsiString& DefFontName() const { return def_font_name_; }
  void SetDefFontName(const AnsiString& value);
  const AnsiString& DefPreFontName() const { return def_pre_font_name_; }
  void SetDefPreFontName(const AnsiString& value);
  // Points.
  int DefFontSize() const { return def_font_size_; }
  void SetDefFontSize(int value);
  bool NoSelect() const { return no_select_; }
  void SetNoSelect(bool value);
  // Pages are Windows-1252 whatever the character set; it is kept for the layouts.
  int CharSet() const { return char_set_; }
  void SetCharSet(int value) { char_set_ = value; }
  // Centimetres from the edges of the sheet.
  double PrintMarginLeft() const { return print_.margin_left_cm; }
  void SetPrintMarginLeft(double value) { print_.margin_left_cm = value; }
  double PrintMarginRight() const { return print_.margin_right_cm; }
  void SetPrintMarginRight(double value) { print_.margin_right_cm = value; }
  double PrintMarginTop() const { return print_.margin_top_cm; }
  void SetPrintMarginTop(double value) { print_.margin_top_cm = value; }
  double PrintMarginBottom() const { return print_.margin_bottom_cm; }
  void SetPrintMarginBottom(double value) { print_.margin_bottom_cm = value; }
  double PrintScale() const { return print_.scale; }
  void SetPrintScale(double value) { print_.scale = value; }

  // S in Windows-1252; Reference: folder against which relative picture names are read.
  void LoadFromString(const AnsiString& S, const AnsiString& Reference = "");
  // Pixels from the top of the page; a new value is kept within the page.
  int VScrollBarPosition() const;
  void SetVScrollBarPosition(int value);
  void SelectAll();
  // Signed: negative for a selection made backwards; 0 leaves an empty selection at the caret.
  int SelLength() const;
  void SetSelLength(int value);
  AnsiString SelText() const;
  // The selection's text onto the clipboard.
  void CopyToClipboard();
  // Pages the page takes on Printer() with the print margins and scale.
  int NumPrinterPages();
  // Pages FromPage..ToPage (from 1) as one job of Printer().
  void Print(int FromPage, int ToPage);

  THotSpotClickEvent OnHotSpotClick;

  // The engine under the control (tests reach the link areas and pixels through it).
  plat::PageView* View() { return view_.get(); }

 private:
  void ApplySettings();
  std::unique_ptr<plat::PageView> view_;
  TColor def_background_ = clWindow;
  THTMLBorderStyle border_style_ = htFocused;
  int history_max_count_ = 0;
  AnsiString def_font_name_ = "Times New Roman";
  AnsiString def_pre_font_name_ = "Courier New";
  int def_font_size_ = 12;
  bool no_select_ = false;
  int char_set_ = 1;  // DEFAULT_CHARSET
  plat::PrintLayout print_;
};
