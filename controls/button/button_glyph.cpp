/*
 * Cuts a picture of one to four side-by-side cells into one image per button state and paints it
 * with a caption. StateImage builds an image on first use and keeps its index in StateIndexes; the
 * images sit in CurrentList, obtained by cell size from the shared SharedGlyphCache. A change of
 * picture or cell count runs DropImages, and the next paint builds again. PaintContent is the
 * painting entry: it computes the layout, then paints the glyph, then the caption.
 */
#include "controls/button/button_glyph.h"

#include <memory>

// The callback routes later changes of the picture to OriginalChanged, which discards the images
// cut from it. The cache is created by whichever glyph first finds it missing.
TButtonGlyph::TButtonGlyph() : SourceBitmap(new TBitmap) {
  SourceBitmap->OnChange = [this](TObject* sender) { OriginalChanged(sender); };
  if (SharedGlyphCache == nullptr) SharedGlyphCache = new TGlyphCache;
}

TButtonGlyph::~TButtonGlyph() {
  delete SourceBitmap;
  SourceBitmap = nullptr;
  DropImages();
  // Tested after DropImages has given back this glyph's slots and list. Should another glyph need
  // the cache after its deletion, StateImage creates a new one.
  if (SharedGlyphCache != nullptr && SharedGlyphCache->IsEmpty()) {
    delete SharedGlyphCache;
    SharedGlyphCache = nullptr;
  }
}

// Slots go back before the list that holds them, since ReleaseList may free it. Afterwards every
// index is -1 and CurrentList is null, so a repeated call does nothing.
void TButtonGlyph::DropImages() {
  for (int& index : StateIndexes) {
    if (index != -1 && CurrentList != nullptr) CurrentList->ReleaseSlot(index);
    index = -1;
  }
  if (CurrentList != nullptr && SharedGlyphCache != nullptr) {
    SharedGlyphCache->ReleaseList(CurrentList);
  }
  CurrentList = nullptr;
}

void TButtonGlyph::OriginalChanged(TObject* sender) {
  if (sender != SourceBitmap) return;
  KeyColor = SourceBitmap->TransparentColor();
  DropImages();
  if (OnChange) OnChange(this);
}

// Takes over a picture and, where its shape allows, derives the cell count. The images are dropped
// first because they were cut from the old picture.
void TButtonGlyph::AssignOriginal(TBitmap* bitmap) {
  // The button hands the glyph its own picture back to rebuild the images: copy it first, so
  // the assignment never reads the bitmap it is overwriting.
  std::unique_ptr<TBitmap> own_copy;
  if (bitmap != nullptr && bitmap == SourceBitmap) {
    own_copy = std::make_unique<TBitmap>();
    own_copy->Assign(bitmap);
    bitmap = own_copy.get();
  }
  DropImages();
  SourceBitmap->Assign(bitmap);
  if (bitmap != nullptr && bitmap->Height() > 0) {
    KeyColor = bitmap->TransparentColor();
    // Square cells are assumed when the width is a multiple of the height: 32 by 16 gives 2 cells,
    // while 80 by 16 gives 5 and is taken as 1. For 40 by 16 the previous count stays.
    if (bitmap->Width() % bitmap->Height() == 0) {
      int count = bitmap->Width() / bitmap->Height();
      if (count > 4) count = 1;
      SetCellCount(static_cast<TNumGlyphs>(count));
    }
  }
}

// Zero is refused because CellCount divides the picture width in StateImage and ComputeLayout. A
// new count changes the cell width and with it the list size, so the images are dropped. OnChange
// is not raised; the caller repaints.
void TButtonGlyph::SetCellCount(TNumGlyphs count) {
  if (count != CellCount && count > 0) {
    DropImages();
    CellCount = count;
  }
}

bool TButtonGlyph::HoldsSlot() const {
  for (int index : StateIndexes) {
    if (index != -1) return true;
  }
  return false;
}

// Returns the list index of a state's image, building it if needed, or -1 for an empty picture.
// Below three cells the pressed state shares the released image. face_color counts only while
// building; an existing entry is returned whatever colour is passed.
int TButtonGlyph::StateImage(TGlyphState state, TColor face_color) {
  if (state == gsDown && CellCount < 3) state = gsUp;
  // A reference, so the assignments to entry below store the index for later calls; if building
  // throws, it stays -1.
  int& entry = StateIndexes[state];
  if (entry != -1) return entry;
  if (SourceBitmap->Width() == 0 && SourceBitmap->Height() == 0) return -1;

  const int width = SourceBitmap->Width() / CellCount;
  const int height = SourceBitmap->Height();
  if (CurrentList == nullptr) {
    if (SharedGlyphCache == nullptr) SharedGlyphCache = new TGlyphCache;
    CurrentList = SharedGlyphCache->ListForSize(width, height);
  }

  try {
    auto work = std::make_unique<TBitmap>();
    work->SetSize(width, height);
    work->Canvas()->Brush()->SetColor(face_color);
    const TRect dest = Rect(0, 0, width, height);
    // A state without a cell of its own uses cell 0. In a 32 by 16 picture with 2 cells, cell 1
    // spans x from 16 to 32.
    const int cell = state < CellCount ? static_cast<int>(state) : 0;
    const TRect source = Rect(cell * width, 0, (cell + 1) * width, height);
    switch (state) {
      case gsUp:
      case gsDown:
        // The key colour is replaced by the face colour here, so the image is opaque and tied to
        // that colour. The exclusive state keeps a mask instead and is drawn transparently by
        // PaintGlyph.
        work->Canvas()->BrushCopy(dest, SourceBitmap, source, KeyColor);
        entry = CurrentList->AddImage(work.get(), nullptr);
        break;
      case gsExclusive:
        work->Canvas()->CopyRect(dest, SourceBitmap->Canvas(), source);
        entry = CurrentList->AddMaskedImage(work.get(), KeyColor);
        break;
      case gsDisabled:
        BuildDisabled(work.get(), dest, source, width, height, face_color);
        entry = CurrentList->AddImage(work.get(), nullptr);
        break;
    }
  } catch (...) {
    // A list in which this glyph holds nothing may be freed by the other glyphs' releases; let
    // go of it now rather than keep a reference that could dangle.
    if (!HoldsSlot()) {
      SharedGlyphCache->ReleaseList(CurrentList);
      CurrentList = nullptr;
    }
    throw;
  }
  SourceBitmap->Dormant();
  return entry;
}

namespace {

// Paints the work bitmap's brush colour wherever the mask bitmap has a set pixel.
void PaintThroughMask(TBitmap* work, TBitmap* mask, int x, int y, int width, int height) {
  HDC dc = work->Canvas()->Handle();
  // When a monochrome source is copied to a colour target, clear pixels take the text colour and
  // set pixels the background colour. All zeros and all ones are what the raster operation below
  // needs to select whole pixels.
  SetTextColor(dc, 0);
  SetBkColor(dc, 0xFFFFFF);
  // The operation computes D ^ (S & (P ^ D)): where the source is all ones the brush P results,
  // where it is zero the target D stays.
  BitBlt(dc, x, y, width, height, mask->Canvas()->Handle(), 0, 0, DSPDxax);
}

}  // namespace

void TButtonGlyph::BuildDisabled(TBitmap* work, const TRect& dest, const TRect& source, int width,
                                 int height, TColor face_color) {
  auto mask = std::make_unique<TBitmap>();
  if (CellCount >= 2) {
    // The picture has its own disabled cell: its white, grey and key colour become the system's
    // highlight, shadow and face colours.
    work->Canvas()->CopyRect(dest, SourceBitmap->Canvas(), source);
    mask->SetSize(width, height);
    mask->SetMonochrome(true);
    const struct {
      TColor match;
      TColor replacement;
    } passes[] = {{clWhite, clBtnHighlight},
                  {clGray, clBtnShadow},
                  {static_cast<TColor>(ColorToRGB(KeyColor)), face_color}};
    // A copy from colour to monochrome sets the pixels that equal the source's background colour,
    // chosen here through the brush. Matching reads the untouched source, so a replaced pixel is
    // not matched by its new colour. If the key colour is white, the last pass wins and those
    // pixels get the face colour.
    for (const auto& pass : passes) {
      SourceBitmap->Canvas()->Brush()->SetColor(pass.match);
      mask->Canvas()->CopyRect(dest, SourceBitmap->Canvas(), source);
      work->Canvas()->Brush()->SetColor(pass.replacement);
      PaintThroughMask(work, mask.get(), 0, 0, width, height);
    }
  } else {
    // One cell only: emboss the picture's black pixels.
    mask->Assign(SourceBitmap);
    mask->Canvas()->Brush()->SetColor(clBlack);
    mask->SetWidth(width);
    if (mask->Monochrome()) {
      mask->Canvas()->Font()->SetColor(clWhite);
      mask->SetMonochrome(false);
      mask->Canvas()->Brush()->SetColor(clWhite);
    }
    mask->SetMonochrome(true);
    work->Canvas()->Brush()->SetColor(face_color);
    work->Canvas()->FillRect(dest);
    // The highlight goes down first, one pixel right and below, and the shadow covers it where
    // they overlap. A black pixel at 4,4 gives a highlight at 5,5 and a shadow at 4,4.
    work->Canvas()->Brush()->SetColor(clBtnHighlight);
    PaintThroughMask(work, mask.get(), 1, 1, width, height);
    work->Canvas()->Brush()->SetColor(clBtnShadow);
    PaintThroughMask(work, mask.get(), 0, 0, width, height);
  }
}

void TButtonGlyph::PaintGlyph(TCanvas* canvas, int x, int y, TGlyphState state, TColor face_color) {
  // Either side being zero ends the call here, before an index of -1 or a null CurrentList could
  // reach ImageList_DrawEx.
  if (SourceBitmap->Width() == 0 || SourceBitmap->Height() == 0) return;
  const int index = StateImage(state, face_color);
  if (state == gsExclusive) {
    ImageList_DrawEx(CurrentList->Handle(), index, canvas->Handle(), x, y, 0, 0, clNone, clNone,
                     ILD_TRANSPARENT);
  } else {
    ImageList_DrawEx(CurrentList->Handle(), index, canvas->Handle(), x, y, 0, 0,
                     ColorToRGB(face_color), clNone, ILD_NORMAL);
  }
}

// A disabled caption is drawn twice, white one pixel right and below, then grey on top, which
// looks engraved. The grey stays in the canvas font, so the caller sets the font again before the
// next paint.
void TButtonGlyph::PaintCaption(TCanvas* canvas, const AnsiString& caption, TRect caption_rect,
                                TGlyphState state) {
  canvas->Brush()->SetStyle(bsClear);
  const int length = static_cast<int>(caption.size());
  if (state == gsDisabled) {
    TRect shifted = caption_rect;
    OffsetRect(&shifted, 1, 1);
    canvas->Font()->SetColor(clWhite);
    DrawTextA(canvas->Handle(), caption.c_str(), length, &shifted, 0);
    canvas->Font()->SetColor(clGray);
    DrawTextA(canvas->Handle(), caption.c_str(), length, &caption_rect, 0);
  } else {
    DrawTextA(canvas->Handle(), caption.c_str(), length, &caption_rect,
              DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  }
}

// Works out positions relative to the client's top left corner. The axis across the layout is
// centred; along the layout, -1 for margin or spacing means it is computed from the free room.
TButtonGlyph::Placement TButtonGlyph::Place(int client_width, int client_height, int glyph_width,
                                            int glyph_height, int text_width, int text_height,
                                            TButtonLayout layout, int margin, int spacing) {
  // Every division truncates toward zero, negative values included, as C++ division does.
  Placement at{};
  const bool across = layout == blGlyphLeft || layout == blGlyphRight;
  if (across) {
    at.glyph.y = (client_height - glyph_height + 1) / 2;
    at.caption.y = (client_height - text_height + 1) / 2;
  } else {
    at.glyph.x = (client_width - glyph_width + 1) / 2;
    at.caption.x = (client_width - text_width + 1) / 2;
  }
  // Must precede the rules below: with only one part present, a spacing of -1 becomes 0 and that
  // part is centred alone.
  if (text_width == 0 || glyph_width == 0) spacing = 0;

  const int room = across ? client_width : client_height;
  const int glyph = across ? glyph_width : glyph_height;
  const int text = across ? text_width : text_height;
  if (margin == -1 && spacing == -1) {
    // The free room is split in three: 106 wide with a glyph of 16 and a text of 30 gives 60 / 3 =
    // 20 before, between and after.
    margin = (room - (glyph + text)) / 3;
    spacing = margin;
  } else if (margin == -1) {
    // With a spacing of 4 and the same sizes, the margin is (106 - 50 + 1) / 2 = 28 and a caption
    // to the right starts at 28 + 16 + 4 = 48.
    margin = (room - (glyph + spacing + text) + 1) / 2;
  } else if (spacing == -1) {
    // A fixed margin of 8 leaves (106 - 24 - 30) / 2 = 26 between the parts and as much after the
    // text.
    spacing = ((room - (margin + glyph)) - text) / 2;
  }

  switch (layout) {
    case blGlyphLeft:
      at.glyph.x = margin;
      at.caption.x = at.glyph.x + glyph_width + spacing;
      break;
    case blGlyphRight:
      at.glyph.x = client_width - margin - glyph_width;
      at.caption.x = at.glyph.x - spacing - text_width;
      break;
    case blGlyphTop:
      at.glyph.y = margin;
      at.caption.y = at.glyph.y + glyph_height + spacing;
      break;
    case blGlyphBottom:
      at.glyph.y = client_height - margin - glyph_height;
      at.caption.y = at.glyph.y - spacing - text_height;
      break;
  }
  return at;
}

// The caption is measured with the font currently set in the canvas. Its rectangle starts at 0,0,
// so the offset at the end moves it to its place in the client area; an empty caption counts as
// zero size.
void TButtonGlyph::ComputeLayout(TCanvas* canvas, TRect client, const AnsiString& caption,
                                 TButtonLayout layout, int margin, int spacing,
                                 TPoint& glyph_origin, TRect& caption_rect) {
  const int client_width = client.Right - client.Left;
  const int client_height = client.Bottom - client.Top;
  const int glyph_width = SourceBitmap->Width() / CellCount;
  const int glyph_height = SourceBitmap->Height();
  int text_width = 0;
  int text_height = 0;
  if (!caption.empty()) {
    caption_rect = Rect(0, 0, client_width, 0);
    DrawTextA(canvas->Handle(), caption.c_str(), static_cast<int>(caption.size()), &caption_rect,
              DT_CALCRECT);
    text_width = caption_rect.Right - caption_rect.Left;
    text_height = caption_rect.Bottom - caption_rect.Top;
  } else {
    caption_rect = Rect(0, 0, 0, 0);
  }
  const Placement at = Place(client_width, client_height, glyph_width, glyph_height, text_width,
                             text_height, layout, margin, spacing);
  glyph_origin = Point(client.Left + at.glyph.x, client.Top + at.glyph.y);
  OffsetRect(&caption_rect, client.Left + at.caption.x, client.Top + at.caption.y);
}

// The returned rectangle is the caption's place as laid out, without the extra pixel of a disabled
// caption's white copy.
TRect TButtonGlyph::PaintContent(TCanvas* canvas, TRect client, const AnsiString& caption,
                                 TButtonLayout layout, int margin, int spacing, TGlyphState state,
                                 TColor face_color) {
  TPoint glyph_origin;
  TRect caption_rect;
  ComputeLayout(canvas, client, caption, layout, margin, spacing, glyph_origin, caption_rect);
  PaintGlyph(canvas, glyph_origin.x, glyph_origin.y, state, face_color);
  PaintCaption(canvas, caption, caption_rect, state);
  return caption_rect;
}
