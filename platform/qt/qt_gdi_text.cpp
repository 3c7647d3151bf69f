// Fonts and text: DrawText and the canvas's text calls.
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cstring>

#include "platform/gdi/draw.h"
#include "platform/qt/qt_application.h"
#include "platform/qt/qt_gdi_draw.h"
#include "platform/qt/qt_gdi_objects.h"

namespace plat::gdi {

namespace {

// Text is converted to UTF-16 by ToQString, measured with the metrics of the context's font and
// drawn line by line by DrawLineText inside Paint. ToQFont builds that font from the context's
// FontSpec, with Liberation families in place of common Windows names. DrawText splits and wraps
// its text first, then either measures or draws it; TextOutAt draws one line as it stands, without
// treating "&" or line breaks specially.
QString FamilyFor(const AnsiString& name) {
  AnsiString upper = AnsiUpperCase(name);
  if (upper == "ARIAL" || upper == "MS SANS SERIF" || upper == "MS SHELL DLG") {
    return QStringLiteral("Liberation Sans");
  }
  if (upper == "TIMES NEW ROMAN") return QStringLiteral("Liberation Serif");
  if (upper == "COURIER NEW") return QStringLiteral("Liberation Mono");
  return ToQString(name.c_str(), static_cast<int>(name.size()));
}

struct CachedFont {
  FontSpec spec;
  QFont font;
  // A default FontSpec equals the cache's initial one, so without this flag the first lookup could
  // return an unset font.
  bool valid = false;
};

}  // namespace

// The count is in bytes and must not be negative, as it is converted to an unsigned size.
QString ToQString(const char* text, int count) {
  std::u16string u = AnsiToUtf16(std::string_view(text, static_cast<std::size_t>(count)));
  return QString(reinterpret_cast<const QChar*>(u.data()), static_cast<qsizetype>(u.size()));
}

QFont ToQFont(const FontSpec& spec) {
  static CachedFont cache;
  // Only the last font is kept, which suits runs of calls with one font. The cache has no lock, so
  // calls must not overlap between threads.
  if (cache.valid && cache.spec == spec) return cache.font;
  // Qt needs its application object before fonts can be used.
  plat::qt::EnsureApplication();
  QFont f(FamilyFor(spec.name));
  TFontStyles style = TFontStyles::FromBits(spec.style);
  f.setBold(style.Contains(fsBold));
  f.setItalic(style.Contains(fsItalic));
  f.setUnderline(style.Contains(fsUnderline));
  f.setStrikeOut(style.Contains(fsStrikeOut));
  if (spec.pitch == fpFixed) f.setFixedPitch(true);
  f.setKerning(false);
  // Glyphs beyond any page or screen (a damaged metafile's font) are held to a sane size.
  constexpr int kLargest = 2048;
  if (spec.height < 0) {
    f.setPixelSize(std::min(-spec.height, kLargest));
  } else if (spec.height > 0) {
    // A positive height is the whole cell; scale the em size to match it.
    int height = std::min(spec.height, kLargest);
    // The font is measured at the requested size, then scaled with rounding: for height 16 and a
    // measured cell of 18, (256 + 9) / 18 gives 14 pixels. The size limit also keeps height *
    // height within an int.
    f.setPixelSize(height);
    int cell = QFontMetrics(f).height();
    if (cell > 0) f.setPixelSize(std::max(1, (height * height + cell / 2) / cell));
  } else {
    f.setPixelSize(13);
  }
  cache.spec = spec;
  cache.font = f;
  cache.valid = true;
  return f;
}

namespace {

// A painter's device, such as a printer, can have another resolution than the screen, so widths
// must be measured for that device to match what is drawn.
QFontMetrics MetricsFor(HDC dc, const QFont& font) {
  if (dc->painter != nullptr && dc->painter->device() != nullptr) {
    return QFontMetrics(font, dc->painter->device());
  }
  return QFontMetrics(font);
}

// One line of display text, with the characters that an "&" underlines.
struct Line {
  QString text;
  std::vector<int> underlined;  // indexes into text
};

// Returns at least one line, even for empty text. With prefix set, "A&&B\r\n&C" gives "A&B" and
// "C", the latter with index 0 underlined.
std::vector<Line> SplitLines(const QString& all, bool single_line, bool prefix) {
  std::vector<Line> lines(1);
  for (int i = 0; i < all.size(); ++i) {
    QChar c = all[i];
    if (c == '\r' || c == '\n') {
      // In single-line mode breaks are dropped, not replaced by a space.
      if (single_line) continue;
      if (c == '\r' && i + 1 < all.size() && all[i + 1] == '\n') ++i;
      lines.emplace_back();
      continue;
    }
    if (prefix && c == '&') {
      if (i + 1 >= all.size()) break;  // a final "&" shows nothing
      ++i;
      c = all[i];
      if (c != '&' && c != '\r' && c != '\n')
        lines.back().underlined.push_back(lines.back().text.size());
      if (c == '\r' || c == '\n') {
        // An "&" just before a break shows nothing; stepping back lets the next pass handle the
        // break itself.
        --i;
        continue;
      }
    }
    lines.back().text.append(c);
  }
  return lines;
}

// Breaks a line between words so that each piece fits the width; a word wider than the width
// keeps a line of its own.
std::vector<Line> WrapLine(const Line& line, const QFontMetrics& fm, int width) {
  std::vector<Line> out;
  const QString& t = line.text;
  int start = 0;
  while (start < t.size()) {
    int end = start;  // end of the text that fits
    int pos = start;
    while (pos < t.size()) {
      int word_end = pos;
      while (word_end < t.size() && t[word_end] == ' ') ++word_end;
      while (word_end < t.size() && t[word_end] != ' ') ++word_end;
      // The end > start test accepts the first word however wide it is, so each piece makes
      // progress. At 10 pixels a character and width 80, "one two three" becomes "one two" (70)
      // and "three".
      if (fm.horizontalAdvance(t.mid(start, word_end - start)) > width && end > start) break;
      end = word_end;
      pos = word_end;
    }
    if (end == start) end = t.size();
    Line piece;
    piece.text = t.mid(start, end - start);
    while (piece.text.endsWith(' ')) piece.text.chop(1);
    // Underline indexes refer to the whole line, so they are shifted to the piece's start.
    for (int u : line.underlined) {
      if (u >= start && u < start + piece.text.size()) piece.underlined.push_back(u - start);
    }
    out.push_back(piece);
    start = end;
    while (start < t.size() && t[start] == ' ') ++start;
  }
  // An empty line yields one empty piece, so blank lines keep their height.
  if (out.empty()) out.push_back(Line{});
  return out;
}

void DrawLineText(HDC dc, QPainter& p, const QFont& font, const QFontMetrics& fm, int x, int y,
                  const Line& line) {
  QColor color = QColor::fromRgb(RefToPixel(dc->text_color));
  int width = fm.horizontalAdvance(line.text);
  // The background is filled before the glyphs, over the text's width and full line height only.
  if (dc->bk_mode == OPAQUE && width > 0) {
    p.fillRect(QRect(x, y, width, fm.height()), QColor::fromRgb(RefToPixel(dc->bk_color)));
  }
  p.setFont(font);
  p.setPen(color);
  // Qt places text by its baseline while y is the top of the line, hence the added ascent.
  p.drawText(QPoint(x, y + fm.ascent()), line.text);
  int thickness = std::max(1, fm.lineWidth());
  for (int u : line.underlined) {
    // The underline starts after the measured width of the text before the character.
    int ux = x + fm.horizontalAdvance(line.text.left(u));
    int uw = fm.horizontalAdvance(line.text.mid(u, 1));
    p.fillRect(QRect(ux, y + fm.ascent() + fm.underlinePos(), uw, thickness), color);
  }
}

}  // namespace

TSize TextExtentOf(HDC dc, const AnsiString& text) {
  QFont font = ToQFont(dc->font);
  QFontMetrics fm = MetricsFor(dc, font);
  return TSize{fm.horizontalAdvance(ToQString(text.data(), static_cast<int>(text.size()))),
               fm.height()};
}

void TextOutAt(HDC dc, int x, int y, const AnsiString& text, const TRect* clip) {
  QFont font = ToQFont(dc->font);
  QFontMetrics fm = MetricsFor(dc, font);
  Line line{ToQString(text.data(), static_cast<int>(text.size())), {}};
  int width = fm.horizontalAdvance(line.text);
  // Widened by one line height on each side for glyphs that lean past their measured width.
  QRect touched(x + dc->origin.x - fm.height(), y + dc->origin.y, width + 2 * fm.height(),
                fm.height());
  Paint(dc, touched, [&](QPainter& p) {
    if (clip != nullptr)
      p.setClipRect(QRect(clip->Left, clip->Top, clip->Width(), clip->Height()), Qt::IntersectClip);
    DrawLineText(dc, p, font, fm, x, y, line);
  });
}

}  // namespace plat::gdi

int DrawText(HDC dc, const char* text, int count, TRect* rect, UINT format) {
  using namespace plat::gdi;
  if (dc == nullptr || rect == nullptr || text == nullptr) return 0;
  int n = count < 0 ? static_cast<int>(std::strlen(text)) : count;
  QFont font = ToQFont(dc->font);
  QFontMetrics fm = MetricsFor(dc, font);
  bool single = (format & DT_SINGLELINE) != 0;
  std::vector<Line> lines;
  for (const Line& l : SplitLines(ToQString(text, n), single, (format & DT_NOPREFIX) == 0)) {
    if (!single && (format & DT_WORDBREAK)) {
      for (Line& w : WrapLine(l, fm, rect->Width())) lines.push_back(std::move(w));
    } else {
      lines.push_back(l);
    }
  }
  int line_height = fm.height();
  int total = line_height * static_cast<int>(lines.size());
  int widest = 0;
  for (const Line& l : lines) widest = std::max(widest, fm.horizontalAdvance(l.text));
  // Only measures: the top left corner stays and nothing is drawn. With DT_WORDBREAK the incoming
  // width has already set where lines break, so the caller must supply it.
  if (format & DT_CALCRECT) {
    rect->Right = rect->Left + widest;
    rect->Bottom = rect->Top + total;
    return total;
  }
  int y = rect->Top;
  if (single && (format & DT_VCENTER)) y = rect->Top + (rect->Height() - line_height) / 2;
  if (single && (format & DT_BOTTOM)) y = rect->Bottom - line_height;
  // Centred or right-aligned text wider than the rectangle sticks out at the sides, and with
  // DT_NOCLIP it is drawn there, so the touched area grows by the widest line both ways.
  QRect touched = ToDevice(dc, TRect{rect->Left - widest, std::min(y, rect->Top),
                                     rect->Right + widest, std::max(y + total, rect->Bottom)});
  TRect box = *rect;
  Paint(dc, touched, [&](QPainter& p) {
    if ((format & DT_NOCLIP) == 0) {
      p.setClipRect(QRect(box.Left, box.Top, box.Width(), box.Height()), Qt::IntersectClip);
    }
    int line_y = y;
    for (const Line& l : lines) {
      int w = fm.horizontalAdvance(l.text);
      int x = box.Left;
      // Each line is aligned by its own width, and DT_CENTER takes precedence over DT_RIGHT.
      if (format & DT_CENTER)
        x = box.Left + (box.Width() - w) / 2;
      else if (format & DT_RIGHT)
        x = box.Right - w;
      DrawLineText(dc, p, font, fm, x, line_y, l);
      line_y += line_height;
    }
  });
  return total;
}
