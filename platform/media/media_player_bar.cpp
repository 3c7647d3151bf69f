// The player's button bar: one button per visible kind across the control, each with its
// glyph, pressed while held, dimmed while it does not react; mouse and keyboard input.
#include <vector>

#include "platform/gdi/draw.h"
#include "platform/media/media_player.h"

namespace {

// Left-to-right order on the bar. Painting, hit tests and focus moves all take it through Shown,
// so they agree on which button is where.
constexpr TMPBtnType kOrder[] = {btPlay, btPause, btStop,   btNext, btPrev,
                                 btStep, btBack,  btRecord, btEject};

std::vector<TMPBtnType> Shown(TButtonSet visible) {
  std::vector<TMPBtnType> list;
  for (TMPBtnType b : kOrder)
    if (visible.Contains(b)) list.push_back(b);
  return list;
}

// Takes the points by value, so the shift is applied to a copy and the caller's glyph stays
// unshifted.
void FillPolygon(TCanvas* c, std::vector<TPoint> points, int dx, int dy) {
  for (TPoint& p : points) {
    p.x += dx;
    p.y += dy;
  }
  c->Polygon(points);
}

void Bar(TCanvas* c, int left, int top, int right, int bottom, int dx, int dy) {
  c->Rectangle(left + dx, top + dy, right + dx, bottom + dy);
}

// The glyph of a button centred on (cx, cy), s being half its height.
void DrawGlyph(TCanvas* c, TMPBtnType b, int cx, int cy, int s, int dx, int dy) {
  int h = s / 2 > 0 ? s / 2 : 1;  // half a triangle's width
  switch (b) {
    case btPlay:
      FillPolygon(c, {{cx - h, cy - s}, {cx + h, cy}, {cx - h, cy + s}}, dx, dy);
      break;
    case btPause:
      Bar(c, cx - h - 1, cy - s, cx - 1, cy + s + 1, dx, dy);
      Bar(c, cx + 1, cy - s, cx + h + 2, cy + s + 1, dx, dy);
      break;
    case btStop:
      Bar(c, cx - s + 1, cy - s + 1, cx + s, cy + s, dx, dy);
      break;
    case btNext:  // triangle, then a bar
      // The triangle sits one pixel left of centre to make room for the bar: with cx 14 and h 2 it
      // spans 11 to 15 and the bar starts at 16.
      FillPolygon(c, {{cx - h - 1, cy - s}, {cx + h - 1, cy}, {cx - h - 1, cy + s}}, dx, dy);
      Bar(c, cx + h, cy - s, cx + h + 2, cy + s + 1, dx, dy);
      break;
    case btPrev:  // a bar, then a triangle pointing back
      Bar(c, cx - h - 1, cy - s, cx - h + 1, cy + s + 1, dx, dy);
      FillPolygon(c, {{cx + h + 1, cy - s}, {cx - h + 1, cy}, {cx + h + 1, cy + s}}, dx, dy);
      break;
    case btStep:  // a bar, then a small triangle
      Bar(c, cx - h - 1, cy - h, cx - h + 1, cy + h + 1, dx, dy);
      FillPolygon(c, {{cx, cy - h}, {cx + h, cy}, {cx, cy + h}}, dx, dy);
      break;
    case btBack:  // a small triangle pointing back, then a bar
      FillPolygon(c, {{cx, cy - h}, {cx - h, cy}, {cx, cy + h}}, dx, dy);
      Bar(c, cx + h - 1, cy - h, cx + h + 1, cy + h + 1, dx, dy);
      break;
    case btRecord:
      c->Ellipse(cx - h - 1 + dx, cy - h - 1 + dy, cx + h + 2 + dx, cy + h + 2 + dy);
      break;
    case btEject:
      FillPolygon(c, {{cx - s, cy}, {cx, cy - s}, {cx + s, cy}}, dx, dy);
      Bar(c, cx - s, cy + 2, cx + s + 1, cy + 4, dx, dy);
      break;
  }
}

// Pen and brush get the same colour, so a glyph's outline and its filling look like one shape.
void SetInk(TCanvas* c, TColor color) {
  c->Brush()->SetStyle(bsSolid);
  c->Brush()->SetColor(color);
  c->Pen()->SetColor(color);
}

}  // namespace

// Divides the width evenly and gives the remainder to the last button: nine buttons in 253 pixels
// are 28 wide, and the last runs from 224 to 253. The division is reached only inside the loop,
// where n is at least 1.
TRect TMediaPlayer::ButtonRect(TMPBtnType Button) const {
  std::vector<TMPBtnType> shown = Shown(visible_buttons_);
  int n = static_cast<int>(shown.size());
  for (int i = 0; i < n; ++i) {
    if (shown[i] != Button) continue;
    int w = Width() / n;
    int right = i == n - 1 ? Width() : (i + 1) * w;
    return Rect(i * w, 0, right, Height());
  }
  return Rect(0, 0, 0, 0);
}

// Right and bottom edges are exclusive, so a point on a shared border belongs to one button only.
// Button is left unwritten when the result is false.
bool TMediaPlayer::ButtonAt(int X, int Y, TMPBtnType& Button) const {
  for (TMPBtnType b : Shown(visible_buttons_)) {
    TRect r = ButtonRect(b);
    if (X >= r.Left && X < r.Right && Y >= r.Top && Y < r.Bottom) {
      Button = b;
      return true;
    }
  }
  return false;
}

// Searches the visible buttons in a circle from the stored choice, or from the first when that one
// is hidden, without changing the choice. With Play, Pause and Stop shown, Stop chosen and only
// Play reacting, it tries index 2, then 0, and returns Play. When nothing reacts it returns the
// stored choice, which may be hidden, so callers must check before pressing it.
TMPBtnType TMediaPlayer::FocusedButton() const {
  std::vector<TMPBtnType> shown = Shown(visible_buttons_);
  TButtonSet active = ActiveButtons();
  std::size_t start = 0;
  while (start < shown.size() && shown[start] != focused_button_) ++start;
  if (start == shown.size()) start = 0;
  for (std::size_t k = 0; k < shown.size(); ++k) {
    TMPBtnType b = shown[(start + k) % shown.size()];
    if (active.Contains(b)) return b;
  }
  return focused_button_;
}

void TMediaPlayer::MoveFocus(int Step) {
  std::vector<TMPBtnType> shown = Shown(visible_buttons_);
  TButtonSet active = ActiveButtons();
  int n = static_cast<int>(shown.size());
  int at = 0;
  // Starts from the button the user sees focused, which differs from focused_button_ when the
  // stored one does not react.
  TMPBtnType from = FocusedButton();
  while (at < n && shown[at] != from) ++at;
  for (int k = 1; k <= n; ++k) {
    int i = at + k * Step;
    if (i < 0 || i >= n) break;  // the ends do not wrap
    if (active.Contains(shown[i])) {
      focused_button_ = shown[i];
      Invalidate();
      return;
    }
  }
}

void TMediaPlayer::SetHeld(bool Held, TMPBtnType Button) {
  // Mouse moves arrive here repeatedly with the same state; leaving early spares a repaint for
  // each.
  if (Held == held_ && Button == held_button_) return;
  held_ = Held;
  held_button_ = Button;
  Repaint();
}

void TMediaPlayer::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_LBUTTONDOWN:
    // The second press of a quick pair arrives as a double click, so it has to count as a press
    // too.
    case WM_LBUTTONDBLCLK: {
      if (CanFocus() && !Focused()) SetFocus();
      TMPBtnType b;
      if (ButtonAt(GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam), b) &&
          ActiveButtons().Contains(b)) {
        captured_ = true;
        focused_button_ = b;
        SetHeld(true, b);
      }
      return;
    }
    case WM_MOUSEMOVE:
      if (captured_) {
        TMPBtnType b;
        // Only the button first pressed can be held: leaving it releases it, coming back presses
        // it again, and other buttons stay up. ButtonAt must come first, as b has no value until
        // it succeeds.
        bool over = ButtonAt(GET_X_LPARAM(Message.LParam), GET_Y_LPARAM(Message.LParam), b) &&
                    b == held_button_;
        SetHeld(over, held_button_);
      }
      return;
    case WM_LBUTTONUP:
      if (captured_) {
        // Read before SetHeld clears it. It is false when the pointer was let go outside the
        // button, which cancels the click.
        bool click = held_;
        captured_ = false;
        SetHeld(false, held_button_);
        if (click) ClickButton(held_button_);
      }
      return;
    case WM_KEYDOWN:
      switch (Message.WParam) {
        case VK_SPACE:
        case VK_RETURN: {
          TMPBtnType b = FocusedButton();
          // FocusedButton can return a button that is hidden or does not react, so both are
          // checked. The click itself waits for the key's release.
          if (visible_buttons_.Contains(b) && ActiveButtons().Contains(b)) {
            key_held_ = true;
            SetHeld(true, b);
          }
          return;
        }
        case VK_LEFT:
          MoveFocus(-1);
          return;
        case VK_RIGHT:
          MoveFocus(1);
          return;
        default:
          break;
      }
      break;
    case WM_KEYUP:
      if ((Message.WParam == VK_SPACE || Message.WParam == VK_RETURN) && key_held_) {
        key_held_ = false;
        TMPBtnType b = held_button_;
        SetHeld(false, b);
        // Comes after the press is cleared, so an OnClick handler finds the button up. ClickButton
        // tests the button again, so one that stopped reacting since the key went down does
        // nothing.
        ClickButton(b);
        return;
      }
      break;
    case WM_KILLFOCUS:
      // Losing the focus drops a press by mouse or key without a click; a later release then finds
      // neither flag set.
      captured_ = key_held_ = false;
      SetHeld(false, held_button_);
      // Needed even though SetHeld may repaint, since that returns early when nothing was held and
      // the focus frame still has to go.
      Invalidate();
      break;
    case WM_SETFOCUS:
      Invalidate();
      break;
    default:
      break;
  }
  TCustomControl::WndProc(Message);
}

void TMediaPlayer::Paint() {
  TCanvas* c = Canvas();
  // A disabled player shows every button dimmed.
  TButtonSet active = Enabled() ? ActiveButtons() : TButtonSet{};
  TMPBtnType focused = FocusedButton();
  bool show_focus = Focused();
  for (TMPBtnType b : Shown(visible_buttons_)) {
    TRect r = ButtonRect(b);
    bool pressed = ButtonHeld(b);
    c->Brush()->SetStyle(bsSolid);
    // Set again for each button, because SetInk left the brush in the previous glyph's colour.
    c->Brush()->SetColor(Color());
    c->FillRect(r);
    TRect face = r;
    // BF_ADJUST shrinks face to the area inside the edge, which the focus frame below is measured
    // from.
    DrawEdge(c->Handle(), &face, pressed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT | BF_ADJUST);
    int cx = (r.Left + r.Right) / 2, cy = (r.Top + r.Bottom) / 2;
    // A fifth of the shorter side: a button 28 wide and 30 high gives 5, and the floor of 3 below
    // keeps glyphs on tiny buttons from vanishing.
    int s = (r.Height() < r.Width() ? r.Height() : r.Width()) / 5;
    if (s < 3) s = 3;
    int shift = pressed ? 1 : 0;
    if (active.Contains(b)) {
      SetInk(c, b == btRecord ? clRed : clBtnText);
      DrawGlyph(c, b, cx, cy, s, shift, shift);
    } else {
      // Engraved: a light copy one pixel down and right under a grey one.
      SetInk(c, clBtnHighlight);
      DrawGlyph(c, b, cx, cy, s, 1, 1);
      SetInk(c, clBtnShadow);
      DrawGlyph(c, b, cx, cy, s, 0, 0);
    }
    if (show_focus && b == focused) {
      TRect f = face;
      InflateRect(&f, -2, -2);
      // The dotted frame inverts its set squares (white) and leaves the others (black).
      HDC dc = c->Handle();
      SetTextColor(dc, static_cast<COLORREF>(clBlack));
      SetBkColor(dc, static_cast<COLORREF>(clWhite));
      c->DrawFocusRect(f);
    }
  }
}
