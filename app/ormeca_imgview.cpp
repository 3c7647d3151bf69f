/*
 * Shows one picture file per modal run and prints, copies or exports it. FormShow loads FFileName
 * into JPEGImage, records success in FOpened and puts a version fitted to the screen into iView.
 * The three commands ask ShownPicture for the full-size picture and do nothing when it returns
 * null. Printing, copying and bitmap export work on the 24-bit bitmap from TrueColorCopy, while
 * JPEG export goes through the control. FFileName must be set before the window is shown, since
 * FormShow reads it.
 */
#include "app/ormeca_imgview.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "app/ormeca_main.h"
#include "app/ormeca_status.h"
#include "engine/ormeca_engine.h"
#include "platform/base/file_replace.h"

TformImageViewer* formImageViewer = nullptr;

namespace {

// Pascal's Round: to the nearest integer, a half to the even neighbour (the default rounding
// mode of the floating-point unit).
int RoundHalfEven(long double value) {
  // A value of 2.5 gives 2 and 3.5 gives 4.
  return static_cast<int>(std::nearbyintl(value));
}

// Trunc(a * b / c): the product in integers, the quotient in floating point, cut toward zero.
int TruncQuotient(long long a, long long b, long long c) {
  // The long long parameters keep the product of two int sizes from overflowing; 1000 * 333 / 500
  // gives 666.
  return static_cast<int>(static_cast<long double>(a * b) / static_cast<long double>(c));
}

constexpr int kTileWidth = 640;
constexpr int kTileHeight = 480;

}  // namespace

// The side that limits the picture takes its maximum and the other follows from the proportions.
// In an area of 1000 x 600, a 1600 x 1200 picture has ratio 1.33 against 1.67, so the height
// limits it and the result is 800 x 600; a 2000 x 500 picture has ratio 4 and becomes 1000 x 250.
TSize FitPictureSize(int W, int H, int MaxW, int MaxH) {
  if (W <= MaxW && H <= MaxH) return TSize{W, H};
  const long double picture = static_cast<long double>(W) / H;
  const long double area = static_cast<long double>(MaxW) / MaxH;
  if (picture > area) return TSize{MaxW, TruncQuotient(MaxW, H, W)};
  return TSize{TruncQuotient(MaxH, W, H), MaxH};
}

// W and H must be positive, as both serve as divisors; ShownPicture ensures that for printing. An
// 800 x 600 picture has 480000 pixels, so F is 0.8; on a 2000 x 3000 page the width limits it, DW
// is 1600, DH 1200, X0 200 and Y 900.
TPicturePrintLayout LayOutPicturePrint(int W, int H, int PW, int PH) {
  TPicturePrintLayout layout;
  // W widens to long long before the product, so a large picture does not overflow int. Small
  // pictures still take 0.3 of the page's limiting side, and from 600000 pixels up they take all
  // of it.
  long double F = static_cast<long double>(static_cast<long long>(W) * H) * (1.0L / 600000);
  if (F < 0.3L)
    F = 0.3L;
  else if (F > 1)
    F = 1;
  layout.F = F;
  if (static_cast<long double>(W) / H > static_cast<long double>(PW) / PH) {
    layout.DW = RoundHalfEven(PW * F);
    layout.DH = RoundHalfEven(static_cast<long double>(static_cast<long long>(H) * layout.DW) / W);
  } else {
    layout.DH = RoundHalfEven(PH * F);
    layout.DW = RoundHalfEven(static_cast<long double>(static_cast<long long>(W) * layout.DH) / H);
  }
  layout.X0 = (PW - layout.DW) / 2;
  layout.Y = (PH - layout.DH) / 2;

  // Each tile's printed size is rounded by itself and the next one starts at its edge, so the
  // tiles neither overlap nor leave gaps.
  int y = layout.Y;
  // The 800 x 600 example gives columns of 640 and 160 source pixels, printed 1280 and 320 wide,
  // and rows of 480 and 120, printed 960 and 240 high: four tiles that add up to 1600 x 1200.
  for (int sy = 0; sy < H;) {
    const int th = std::min(kTileHeight, H - sy);
    const int printed_h =
        RoundHalfEven(static_cast<long double>(static_cast<long long>(th) * layout.DH) / H);
    int x = layout.X0;
    for (int sx = 0; sx < W;) {
      const int tw = std::min(kTileWidth, W - sx);
      const int printed_w =
          RoundHalfEven(static_cast<long double>(static_cast<long long>(tw) * layout.DW) / W);
      layout.Tiles.push_back(
          TPictureTile{Rect(sx, sy, sx + tw, sy + th), Rect(x, y, x + printed_w, y + printed_h)});
      sx += tw;
      x += printed_w;
    }
    sy += th;
    y += printed_h;
  }
  return layout;
}

TformImageViewer::TformImageViewer(TComponent* Owner) : TForm(Owner) {}

void TformImageViewer::FormCreate(TObject* /*Sender*/) {
  SetCaption(Application->Title());
}

void TformImageViewer::FormShow(TObject* /*Sender*/) {
  iBottom->Picture()->Assign(formOrmecaMain->iBottom->Picture());
  iTop->Picture()->Assign(formOrmecaMain->iBottom->Picture());

  // What the window needs around the view, measured before the view gets its new picture and added
  // back when the window is sized below.
  const int dW = Width() - iView->Width();
  const int dH = Height() - iView->Height();
  const int MaxW = Screen->Width() - dW;
  const int MaxH = Screen->Height() - dH - 40;

  // The window is reused, so a success left from the previous picture must not outlast a failed
  // load.
  FOpened = false;
  if (FileExists(FFileName)) {
    try {
      const AnsiString ext = AnsiUpperCase(ExtractFileExt(FFileName));
      if (ext == ".JPG" || ext == ".JPEG")
        JPEGImage->LoadJpegFile(FFileName);
      else
        JPEGImage->Picture()->LoadFromFile(FFileName);
      FOpened = true;
    } catch (...) {
      // A picture that cannot be opened shows as an empty view, without a message.
    }
  }

  if (FOpened) {
    TGraphic* picture = JPEGImage->Picture()->Graphic();
    const int W = JPEGImage->Picture()->Width();
    const int H = JPEGImage->Picture()->Height();
    const TSize fitted = FitPictureSize(W, H, MaxW, MaxH);
    auto view = std::make_unique<TBitmap>();
    view->SetSize(fitted.cx, fitted.cy);
    if (fitted.cx == W && fitted.cy == H)
      view->Canvas()->Draw(0, 0, picture);
    else
      view->Canvas()->StretchDraw(Rect(0, 0, fitted.cx, fitted.cy), picture);
    iView->Picture()->SetBitmap(view.get());
  } else {
    iView->Picture()->SetGraphic(nullptr);
  }

  TGraphic* shown = iView->Picture()->Graphic();
  // Without a picture both sizes are 0 and the minimum view of 480 x 350 applies; a 300 x 200
  // picture gets the same window size.
  const int BW = shown != nullptr ? shown->Width() : 0;
  const int BH = shown != nullptr ? shown->Height() : 0;
  SetWidth(std::max(BW, 480) + dW);
  SetHeight(std::max(BH, 350) + dH);

  SetTop((Screen->Height() - Height()) / 2);
  SetLeft((Screen->Width() - Width()) / 2);

  // Gives the button the same margin on the right as bImprimir has on the left; this needs the
  // window's final width.
  bVoltar->SetLeft(pBottom->ClientWidth() - bVoltar->Width() - bImprimir->Left());
  lImagemTitulo->SetWidth(pTop->ClientWidth() - 2 * lImagemTitulo->Left());
  SetActiveControl(bVoltar);
}

void TformImageViewer::bVoltarClick(TObject* /*Sender*/) {
  Close();
}

TGraphic* TformImageViewer::ShownPicture() const {
  TPicture* picture = JPEGImage->Picture();
  if (!FOpened || picture->Width() <= 0 || picture->Height() <= 0) return nullptr;
  return picture->Graphic();
}

// The caller owns the returned bitmap.
TBitmap* TformImageViewer::TrueColorCopy(TGraphic* Picture) const {
  auto bitmap = std::make_unique<TBitmap>();
  auto* source = dynamic_cast<TBitmap*>(Picture);
  if (source != nullptr && source->PixelFormat() == pf24bit && !source->Transparent()) {
    // Drawing such a bitmap at (0, 0) would copy its pixels one by one, unchanged.
    bitmap->Assign(source);
    return bitmap.release();
  }
  // The format is set before the drawing, so the picture lands in 24-bit pixels whatever its own
  // format.
  bitmap->SetPixelFormat(pf24bit);
  bitmap->SetSize(Picture->Width(), Picture->Height());
  bitmap->Canvas()->Draw(0, 0, Picture);
  return bitmap.release();
}

void TformImageViewer::bImprimirClick(TObject* /*Sender*/) {
  TGraphic* picture = ShownPicture();
  if (picture == nullptr) return;
  // The dialog and the wait scope lie inside the try, so an error thrown by either, or by the
  // printing itself, ends in the one message below.
  try {
    if (!PrintDialog->Execute()) return;
    // Leaving this block, also by an error, enables the window and closes the wait window:
    // the error message below then shows on its own.
    WaitWindowScope wait(this, "Aguarde. Imprimindo..."_ansi, true);
    std::unique_ptr<TBitmap> source(TrueColorCopy(picture));
    const int W = source->Width(), H = source->Height();
    TPrinter* printer = Printer();
    printer->SetTitle(Application->Title());
    printer->BeginDoc();
    // Once BeginDoc has succeeded, EndDoc must run on the error path too; the rethrow then takes
    // the error to the outer handler.
    try {
      const TPicturePrintLayout layout =
          LayOutPicturePrint(W, H, printer->PageWidth(), printer->PageHeight());
      auto tile = std::make_unique<TBitmap>();
      tile->SetPixelFormat(pf24bit);
      for (const TPictureTile& t : layout.Tiles) {
        // One bitmap serves all tiles and is resized because the last column and row can be
        // smaller.
        tile->SetSize(t.Source.Width(), t.Source.Height());
        tile->Canvas()->CopyRect(Rect(0, 0, t.Source.Width(), t.Source.Height()), source->Canvas(),
                                 t.Source);
        StretchDrawDIB(printer->Canvas(), t.Dest, tile.get());
      }
    } catch (...) {
      try {
        printer->EndDoc();
      } catch (...) {
        // The first error is the one reported.
      }
      throw;
    }
    printer->EndDoc();
  } catch (...) {
    MessageBoxA(
        Handle(),
        "Erro de impressão. Verifique se há uma impressora instalada no Painel de Controle"_ansi
            .c_str(),
        Application->Title().c_str(), MB_TASKMODAL | MB_ICONERROR);
  }
}

void TformImageViewer::bCopiarClick(TObject* /*Sender*/) {
  TGraphic* picture = ShownPicture();
  if (picture == nullptr) return;
  WaitWindowScope wait(this, "Aguarde. Copiando imagem..."_ansi, false);
  std::unique_ptr<TBitmap> bitmap(TrueColorCopy(picture));
  WORD format = 0;
  THandle data = 0;
  HPALETTE palette = nullptr;
  bitmap->SaveToClipboardFormat(format, data, palette);
  TClipboard* clipboard = Clipboard();
  clipboard->Open();
  // Clearing first removes the earlier contents, so no old format stays beside the new bitmap.
  clipboard->Clear();
  clipboard->SetAsHandle(CF_BITMAP, data);
  clipboard->Close();
  MessageBoxA(Handle(), "Imagem copiada para a área de transferência"_ansi.c_str(),
              Application->Title().c_str(), MB_TASKMODAL | MB_ICONINFORMATION);
}

void TformImageViewer::bExportClick(TObject* /*Sender*/) {
  TGraphic* picture = ShownPicture();
  if (picture == nullptr) return;
  if (!Save->Execute()) return;
  const AnsiString name = Save->FileName();
  // Any extension other than .bmp, in either case, ends as .jpg: foto.png is saved as foto.jpg.
  if (AnsiUpperCase(ExtractFileExt(name)) == ".BMP")
    ExportBitmap(picture, name);
  else
    JPEGImage->SaveJpegFile(ChangeFileExt(name, ".jpg"));
}

void TformImageViewer::ExportBitmap(TGraphic* Picture, const AnsiString& FileName) const {
  // The whole bitmap is encoded in memory first, so an encoding error arises before
  // ReplaceFileWith is called.
  TMemoryStream bytes;
  {
    std::unique_ptr<TBitmap> bitmap(TrueColorCopy(Picture));
    bitmap->SaveToStream(&bytes);
  }
  // Written beside the target and renamed when complete, so that a failure leaves no partial
  // file and an existing file as it was.
  plat::ReplaceFileWith(FileName,
                        [&bytes](TStream& out) { out.WriteBuffer(bytes.Memory(), bytes.Size()); });
}

PUBLISHED_CLASS(TformImageViewer, TForm) {
  Field("iView", &TformImageViewer::iView);
  Field("pTop", &TformImageViewer::pTop);
  Field("iTop", &TformImageViewer::iTop);
  Field("lImagemTitulo", &TformImageViewer::lImagemTitulo);
  Field("JPEGImage", &TformImageViewer::JPEGImage);
  Field("Panel1", &TformImageViewer::Panel1);
  Field("lComentario", &TformImageViewer::lComentario);
  Field("pBottom", &TformImageViewer::pBottom);
  Field("iBottom", &TformImageViewer::iBottom);
  Field("bImprimir", &TformImageViewer::bImprimir);
  Field("bCopiar", &TformImageViewer::bCopiar);
  Field("bExport", &TformImageViewer::bExport);
  Field("bVoltar", &TformImageViewer::bVoltar);
  Field("PrintDialog", &TformImageViewer::PrintDialog);
  Field("Save", &TformImageViewer::Save);
  Handler("FormCreate", &TformImageViewer::FormCreate);
  Handler("FormShow", &TformImageViewer::FormShow);
  Handler("bVoltarClick", &TformImageViewer::bVoltarClick);
  Handler("bImprimirClick", &TformImageViewer::bImprimirClick);
  Handler("bCopiarClick", &TformImageViewer::bCopiarClick);
  Handler("bExportClick", &TformImageViewer::bExportClick);
}
