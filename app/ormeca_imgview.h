// The picture window. It exists from start-up; the main window writes the picture's file,
// title and comment into it before each modal show. It shows the picture fitted to the screen
// and prints, copies and exports the full picture that its hidden JPEG control holds.
#pragma once

#include <vector>

#include "app/ui_includes.h"
#include "controls/jpeg/JpgImg.h"

class TformImageViewer : public TForm {
 public:
  explicit TformImageViewer(TComponent* Owner);

  TImage* iView = nullptr;
  TPanel* pTop = nullptr;
  TImage* iTop = nullptr;
  TLabel* lImagemTitulo = nullptr;
  TJPEGImage* JPEGImage = nullptr;
  TPanel* Panel1 = nullptr;
  TLabel* lComentario = nullptr;
  TPanel* pBottom = nullptr;
  TImage* iBottom = nullptr;
  TColorBitBtn* bImprimir = nullptr;
  TColorBitBtn* bCopiar = nullptr;
  TColorBitBtn* bExport = nullptr;
  TColorBitBtn* bVoltar = nullptr;
  TPrintDialog* PrintDialog = nullptr;
  TSaveDialog* Save = nullptr;

  void FormCreate(TObject* Sender);
  void FormShow(TObject* Sender);
  void bVoltarClick(TObject* Sender);
  void bImprimirClick(TObject* Sender);
  void bCopiarClick(TObject* Sender);
  void bExportClick(TObject* Sender);

  AnsiString FFileName;

 private:
  // The picture the control holds, when it is the one the view shows; nullptr after a failed
  // opening or once the control has lost its pixels, so that printing, copying and exporting
  // never act on a picture the reader does not see, nor on an empty one.
  TGraphic* ShownPicture() const;
  // A copy of the held picture at 24 bits per pixel, drawn at (0, 0).
  TBitmap* TrueColorCopy(TGraphic* Picture) const;
  void ExportBitmap(TGraphic* Picture, const AnsiString& FileName) const;

  bool FOpened = false;
};

extern TformImageViewer* formImageViewer;

// The view's size for a W x H picture in a largest area of MaxW x MaxH: the picture's own size
// when it fits, otherwise scaled down by the side that limits it.
TSize FitPictureSize(int W, int H, int MaxW, int MaxH);

// How a W x H picture goes onto a PW x PH page: the fraction of the page it takes, its printed
// size and place, and the tiles of at most 640 x 480 source pixels, in rows from the top.
struct TPictureTile {
  TRect Source;
  TRect Dest;
};
struct TPicturePrintLayout {
  long double F = 0;
  int DW = 0, DH = 0, X0 = 0, Y = 0;
  std::vector<TPictureTile> Tiles;
};
TPicturePrintLayout LayOutPicturePrint(int W, int H, int PW, int PH);
