/*
 * Stores equal-sized cells cut from bitmap strips and draws them by index. Each cell pairs a
 * colour image with an 8-bit mask in which non-zero means transparent. Add, AddMasked and the two
 * replace methods build cells through the same helper, which takes transparency from either a mask
 * bitmap or a key colour. Draw passes on to ImageList_DrawEx, which merges image and mask into one
 * ARGB picture and hands that to DrawImage.
 */
#include "platform/gdi/image_list.h"

#include <algorithm>

#include "platform/base/exceptions.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/canvas.h"
#include "platform/qt/qt_gdi_draw.h"
#include "platform/qt/qt_gdi_objects.h"

namespace {

using Cell = plat::ImageListObject::Cell;

// The zero mask makes the cell fully opaque. CellOf starts from it, so parts of a cell that the
// source does not cover stay solid black.
Cell BlackCell(int w, int h) {
  Cell c;
  c.image = QImage(w, h, QImage::Format_RGB32);
  c.image.fill(0xFF000000u);
  c.mask = QImage(w, h, QImage::Format_Grayscale8);
  c.mask.fill(0);
  return c;
}

// Cell i of a strip; a set (white) mask pixel, or one of the mask colour, is transparent.
Cell CellOf(int w, int h, TBitmap* image, int i, TBitmap* mask, const TColor* mask_color) {
  Cell c = BlackCell(w, h);
  const QImage& from = image->Handle()->image;
  int x0 = i * w;
  // The top byte is dropped here and in the comparison below, so only the colour itself has to
  // match.
  QRgb key = mask_color ? plat::ColorToPixel(*mask_color) & 0xFFFFFF : 0;
  const QImage* m = (mask && !mask->Empty()) ? &mask->Handle()->image : nullptr;
  QRgb mask_one = 0xFFFFFF;
  // In a monochrome mask the transparent pixels are those with the colour of table entry 1,
  // whatever that colour is. Other masks use white.
  if (m && mask->Monochrome() && mask->ColorTable().size() >= 2) {
    const RGBQUAD q = mask->ColorTable()[1];
    mask_one = qRgb(q.rgbRed, q.rgbGreen, q.rgbBlue) & 0xFFFFFF;
  }
  for (int y = 0; y < std::min(h, from.height()); ++y) {
    // The casts here and below need bitmap images that hold 32 bits per pixel.
    const auto* src = reinterpret_cast<const QRgb*>(from.constScanLine(y));
    auto* dst = reinterpret_cast<QRgb*>(c.image.scanLine(y));
    uchar* mrow = c.mask.scanLine(y);
    const QRgb* msrc =
        (m && y < m->height()) ? reinterpret_cast<const QRgb*>(m->constScanLine(y)) : nullptr;
    for (int x = 0; x < w && x0 + x < from.width(); ++x) {
      QRgb p = src[x0 + x];
      dst[x] = 0xFF000000u | p;
      bool clear = false;
      // A key colour takes precedence; the mask bitmap is looked at only without one. Pixels
      // beyond the mask's edges stay opaque.
      if (mask_color)
        clear = (p & 0xFFFFFF) == key;
      else if (msrc && x0 + x < m->width())
        clear = (msrc[x0 + x] & 0xFFFFFF) == mask_one;
      if (clear) {
        mrow[x] = 255;
        // Transparent pixels are blackened, so their source colour is not kept.
        dst[x] = 0xFF000000u;
      }
    }
  }
  return c;
}

// Counts whole cells but at least one. With 16-pixel cells, a strip 50 wide gives 3 and its last 2
// columns are dropped; one 10 wide still gives 1.
int CellCount(const plat::ImageListObject& l, TBitmap* image) {
  return std::max(1, image->Width() / l.width);
}

}  // namespace

TImageList::TImageList(int Width, int Height) {
  // CellCount divides by the width, so zero must not get in.
  if (Width < 1 || Height < 1) throw EInvalidOperation("Invalid image size");
  handle_ = new plat::ImageListObject;
  handle_->width = Width;
  handle_->height = Height;
}

TImageList::~TImageList() {
  delete handle_;
}

int TImageList::Width() const {
  return handle_->width;
}
int TImageList::Height() const {
  return handle_->height;
}
int TImageList::Count() const {
  return static_cast<int>(handle_->cells.size());
}

// Returns the index of the first new cell: a strip of 4 added to a list of 3 returns 3 and leaves
// 7. A null or empty image adds one black cell.
int TImageList::Add(TBitmap* Image, TBitmap* Mask) {
  int first = Count();
  if (Image == nullptr || Image->Empty()) {
    handle_->cells.push_back(BlackCell(handle_->width, handle_->height));
    return first;
  }
  for (int i = 0; i < CellCount(*handle_, Image); ++i) {
    handle_->cells.push_back(CellOf(handle_->width, handle_->height, Image, i, Mask, nullptr));
  }
  return first;
}

int TImageList::AddMasked(TBitmap* Image, TColor MaskColor) {
  if (Image == nullptr || Image->Empty()) return Add(nullptr, nullptr);
  int first = Count();
  for (int i = 0; i < CellCount(*handle_, Image); ++i) {
    handle_->cells.push_back(
        CellOf(handle_->width, handle_->height, Image, i, nullptr, &MaskColor));
  }
  return first;
}

void TImageList::Replace(int Index, TBitmap* Image, TBitmap* Mask) {
  if (Index < 0 || Index >= Count() || Image == nullptr || Image->Empty()) {
    throw EInvalidOperation("Unable to Replace Image");
  }
  // Only the first cell of the strip is used, however wide the image is.
  handle_->cells[Index] = CellOf(handle_->width, handle_->height, Image, 0, Mask, nullptr);
}

void TImageList::ReplaceMasked(int Index, TBitmap* NewImage, TColor MaskColor) {
  if (Index < 0 || Index >= Count() || NewImage == nullptr || NewImage->Empty()) {
    throw EInvalidOperation("Unable to Replace Image");
  }
  handle_->cells[Index] = CellOf(handle_->width, handle_->height, NewImage, 0, nullptr, &MaskColor);
}

void TImageList::Draw(TCanvas* Canvas, int X, int Y, int Index) {
  if (Canvas == nullptr) return;
  // Zero for dx and dy asks for the full cell size.
  ImageList_DrawEx(handle_, Index, Canvas->Handle(), X, Y, 0, 0, CLR_NONE, CLR_NONE,
                   ILD_TRANSPARENT);
}

// Returns FALSE without drawing for a null list, a null context or an index out of range.
BOOL ImageList_DrawEx(HIMAGELIST himl, int i, HDC hdcDst, int x, int y, int dx, int dy,
                      COLORREF rgbBk, COLORREF rgbFg, UINT fStyle) {
  (void)rgbFg;  // only blending uses the foreground colour
  if (himl == nullptr || hdcDst == nullptr || i < 0 || i >= static_cast<int>(himl->cells.size())) {
    return FALSE;
  }
  const Cell& cell = himl->cells[i];
  // The extents can only cut the cell down from its top left corner: for a 16-pixel cell, dx 10
  // gives 10 and dx 20 gives 16.
  int w = dx > 0 ? std::min(dx, himl->width) : himl->width;
  int h = dy > 0 ? std::min(dy, himl->height) : himl->height;
  // The class library's clNone stands for "no colour" as well.
  bool through_mask = (fStyle & ILD_TRANSPARENT) || rgbBk == CLR_NONE ||
                      rgbBk == static_cast<COLORREF>(clNone) || rgbBk == CLR_DEFAULT;
  QImage out(w, h, QImage::Format_ARGB32);
  QRgb back = plat::RefToPixel(rgbBk & 0xFFFFFF);
  for (int row = 0; row < h; ++row) {
    const auto* src = reinterpret_cast<const QRgb*>(cell.image.constScanLine(row));
    const uchar* m = cell.mask.constScanLine(row);
    auto* o = reinterpret_cast<QRgb*>(out.scanLine(row));
    for (int col = 0; col < w; ++col) {
      // ILD_MASK paints the mask itself, white where the cell is transparent and black elsewhere,
      // and overrides the other modes.
      if (fStyle & ILD_MASK) {
        o[col] = m[col] ? 0xFFFFFFFFu : 0xFF000000u;
      } else if (m[col]) {
        // Either leaves the destination showing, through zero alpha, or fills in the background
        // colour.
        o[col] = through_mask ? 0u : back;
      } else {
        o[col] = src[col] | 0xFF000000u;
      }
    }
  }
  // Source and target have the same size, so nothing is stretched.
  plat::gdi::DrawImage(hdcDst, Bounds(x, y, w, h), out, QRect(0, 0, w, h));
  return TRUE;
}

int ImageList_GetImageCount(HIMAGELIST himl) {
  return himl ? static_cast<int>(himl->cells.size()) : 0;
}
