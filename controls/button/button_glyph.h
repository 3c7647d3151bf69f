// The glyph painter of a colour bitmap button: holds the glyph picture (up to four cells side
// by side), builds one image per button state on the face colour the first time that state is
// drawn, keeps the images in the shared glyph lists, lays glyph and caption out and paints them.
#pragma once

#include "controls/button/button_types.h"
#include "controls/button/glyph_list.h"
#include "platform/gdi/gdi.h"

class TButtonGlyph : public TObject {
 public:
  TButtonGlyph();
  ~TButtonGlyph() override;

  // Gives back every built image (and offers the list to the cache).
  void DropImages();
  // The change event of SourceBitmap.
  void OriginalChanged(TObject* sender);
  // Copies the bitmap (nullptr empties the picture) and derives the cell count from its shape.
  void AssignOriginal(TBitmap* bitmap);
  // Ignores 0 and the current count; fires no OnChange.
  void SetCellCount(TNumGlyphs count);

  // The image index of the state in CurrentList, built on first request; -1 without picture.
  int StateImage(TGlyphState state, TColor face_color);
  void PaintGlyph(TCanvas* canvas, int x, int y, TGlyphState state, TColor face_color);
  void PaintCaption(TCanvas* canvas, const AnsiString& caption, TRect caption_rect,
                    TGlyphState state);
  void ComputeLayout(TCanvas* canvas, TRect client, const AnsiString& caption, TButtonLayout layout,
                     int margin, int spacing, TPoint& glyph_origin, TRect& caption_rect);
  // Places and paints glyph and caption; returns the caption rectangle.
  TRect PaintContent(TCanvas* canvas, TRect client, const AnsiString& caption, TButtonLayout layout,
                     int margin, int spacing, TGlyphState state, TColor face_color);

  // The arithmetic of ComputeLayout once glyph and caption are measured: origins of the glyph
  // and of the caption relative to the client rectangle's top-left corner.
  struct Placement {
    TPoint glyph;
    TPoint caption;
  };
  static Placement Place(int client_width, int client_height, int glyph_width, int glyph_height,
                         int text_width, int text_height, TButtonLayout layout, int margin,
                         int spacing);

  TBitmap* SourceBitmap;
  TGlyphList* CurrentList = nullptr;  // borrowed from SharedGlyphCache
  int StateIndexes[4] = {-1, -1, -1, -1};
  TColor KeyColor = clOlive;
  TNumGlyphs CellCount = 1;
  TNotifyEvent OnChange;

 private:
  void BuildDisabled(TBitmap* work, const TRect& dest, const TRect& source, int width, int height,
                     TColor face_color);
  bool HoldsSlot() const;
};
