// The page view's engine without the control around it: a Windows-1252 HTML page laid out,
// scrolled, selected, copied and printed. THTMLViewer (html_viewer.h) is the control that
// windows use; it keeps one of these. Qt types stay behind the pointer.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/base/ansi_string.h"

namespace plat {

namespace qt {
class PageViewImpl;
}

struct PageSettings {
  unsigned background = 0xFFFFFF;  // 0xRRGGBB
  AnsiString font_name = "Times New Roman";
  AnsiString pre_font_name = "Courier New";
  int font_size = 12;  // points
  bool no_select = false;
  enum Border { kBorderNone, kBorderFocused, kBorderAlways };
  Border border = kBorderFocused;  // a frame: never, while the view has the focus, or always
};

struct PrintLayout {
  double margin_left_cm = 2.0, margin_right_cm = 2.0, margin_top_cm = 2.0, margin_bottom_cm = 2.0;
  double scale = 1.0;
};

class PageView {
 public:
  PageView();
  ~PageView();
  PageView(const PageView&) = delete;
  PageView& operator=(const PageView&) = delete;

  // The native widget (a QWidget*), made on first use; owned by this object unless the
  // backend reparents it, in which case it dies with its parent and this object lets it go.
  void* Widget();
  // Sizes the view while no window holds it; before the widget is made, the size is kept and
  // given to it then, so that it is first laid out with the settings it will show.
  void SetBounds(int left, int top, int width, int height);
  // Whether the backend has placed the widget in a window (which then sizes it).
  bool Placed() const;

  void SetSettings(const PageSettings& settings);
  const PageSettings& Settings() const;

  // page in Windows-1252; base: folder against which relative image names are read.
  void LoadFromString(const AnsiString& page, const AnsiString& base);
  const AnsiString& Source() const;

  int VScrollBarPosition() const;
  void SetVScrollBarPosition(int pixels);  // kept within 0..VScrollBarMax
  int VScrollBarMax() const;
  int DocumentHeight() const;

  void SelectAll();
  // Characters selected, as the copied text counts them; negative when the selection runs
  // backwards.
  int SelLength() const;
  // 0 leaves an empty selection at the caret; otherwise selects from the selection's start.
  void SetSelLength(int length);
  AnsiString SelText() const;
  AnsiString Text() const;
  void CopyToClipboard();

  // Pages on the current printer with these margins; Print draws pages first..last (from 1) as
  // one print job of the printer.
  int NumPrinterPages(const PrintLayout& layout);
  void Print(int first, int last, const PrintLayout& layout);

  // Every link click, with the link text as the page wrote it. The view follows no link when
  // handled is set; otherwise it scrolls to a "#name" anchor of the page and does nothing else.
  std::function<void(const AnsiString& src, bool& handled)> OnHotSpot;
  // A wheel turn over the view (delta as WM_MOUSEWHEEL gives it); return true when taken.
  std::function<bool(int delta)> OnWheel;

  // For tests of real input and pixels: the link areas of the page in view coordinates, the
  // view's pixel at (x, y) as 0xRRGGBB, and a real mouse click at (x, y).
  struct LinkArea {
    AnsiString src;
    int left, top, right, bottom;
  };
  std::vector<LinkArea> LinkAreas();
  unsigned PixelAt(int x, int y);
  // The whole view as rows of 0xRRGGBB.
  std::vector<unsigned> Snapshot(int& width, int& height);
  void ClickAt(int x, int y);
  // A real wheel turn over (x, y); delta 120 is one notch away from the user.
  void WheelAt(int x, int y, int delta);
  int ImageLoads() const;

 private:
  std::unique_ptr<qt::PageViewImpl> impl_;
};

}  // namespace plat
