/*
 * Sets up the main window, keeps its layout and turns tree selections into pages. FormCreate
 * builds the engine on the tree and the strip panel, loads the two bar tiles and fires the first
 * tree change, which asks the engine for the page and gives it to HTMLViewer. Later steps test the
 * engine and the tiles for null, because FormCreate can stop early and FormDestroy clears them.
 * Resizing places the logos and the exit button, tiles the bars and adjusts the strip's height.
 */
#include "app/ormeca_main.h"

#include "app/ormeca_creditos.h"
#include "app/ormeca_imgview.h"
#include "app/ormeca_status.h"
#include "app/ormeca_wavplay.h"
#include "engine/ormeca_engine.h"

TformOrmecaMain* formOrmecaMain = nullptr;

const char* const kValdoraAddress = "https://www.valdora.example/";
const char* const kPelnorAddress = "https://www.pelnor.example/";

TformOrmecaMain::TformOrmecaMain(TComponent* Owner) : TForm(Owner) {}

void TformOrmecaMain::FormCreate(TObject* /*Sender*/) {
  try {
    SetTreeToolTips(treeTimeLine, false);
  } catch (...) {
  }
  SetCaption(Application->Title());
  eProcura->SetText("");
  // A missing index ends the handler here; the window then runs without content.
  FDiradezi = new TDiradezi(ProgramDir + "dados\\tarvo.idx", treeTimeLine, pBase);
  Screen->SetCursors(1, LoadCursorA(HInstance, "MAO"));
  pBase->SetColor(clWhite);
  // The starting size equals the minimum set in WMGetMinMaxInfo.
  SetWidth(640);
  SetHeight(400);
  // The caller owns the returned bitmap; a missing or unreadable file gives an empty one, which
  // TileBackgrounds skips.
  auto load_tile = [](const AnsiString& path) {
    TBitmap* tile = new TBitmap();
    if (FileExists(path)) {
      try {
        tile->LoadFromFile(path);
      } catch (...) {
        // A tile is decoration: an unreadable one leaves its bar plain.
        delete tile;
        tile = new TBitmap();
      }
    }
    return tile;
  };
  FTopTile = load_tile(ProgramDir + "dados\\fundot.bmp");
  FBottomTile = load_tile(ProgramDir + "dados\\fundob.bmp");
  // Raises the change by hand so the first page appears without a click; with nothing selected the
  // handler passes -1 to the engine.
  if (treeTimeLine->OnChange) treeTimeLine->OnChange(treeTimeLine, treeTimeLine->Selected());
}

// Deleting null is harmless, so this also works after FormCreate stopped at a missing index.
void TformOrmecaMain::FormDestroy(TObject* /*Sender*/) {
  delete FTopTile;
  FTopTile = nullptr;
  delete FBottomTile;
  FBottomTile = nullptr;
  delete FDiradezi;
  FDiradezi = nullptr;
}

void TformOrmecaMain::FormResize(TObject* /*Sender*/) {
  pLogo2->SetLeft(pTop->ClientWidth() - pLogo2->Width());
  // Centres pLogo1 between its neighbours: with a width of 640 and logos of 100, 200 and 120 the
  // free space is 220, so its left edge is 100 + 110 = 210.
  pLogo1->SetLeft(pLogo0->Width() +
                  (pTop->ClientWidth() - pLogo0->Width() - pLogo2->Width() - pLogo1->Width()) / 2);
  bSair->SetLeft(pBottom->ClientWidth() - bSair->Width() - bImprimir->Left());
  TileBackgrounds();
  AdjustStripHeight();
}

void TformOrmecaMain::treeTimeLineChange(TObject* /*Sender*/, TTreeNode* Node) {
  if (FDiradezi == nullptr) return;
  // GetTopicHtml takes no argument, so the topic must be selected before it.
  FDiradezi->SelectTopic(Node != nullptr ? Node->AbsoluteIndex() : -1);
  AnsiString page = FDiradezi->GetTopicHtml();
  HTMLViewer->LoadFromString(page, "");
}

void TformOrmecaMain::SetTreeToolTips(TTreeView* Tree, bool On) {
  try {
    HWND handle = Tree->Handle();
    long style = GetWindowLongA(handle, GWL_STYLE);
    // The style bit is a negative one, so switching tips on clears it; the other bits are kept.
    if (On)
      style &= ~static_cast<long>(TVS_NOTOOLTIPS);
    else
      style |= TVS_NOTOOLTIPS;
    SetWindowLongA(handle, GWL_STYLE, style);
  } catch (...) {
  }
}

void TformOrmecaMain::TileBackgrounds() {
  const struct {
    TBitmap* tile;
    TImage* image;
  } pairs[] = {{FTopTile, iTitulo}, {FBottomTile, iBottom}};
  for (const auto& pair : pairs) {
    TBitmap* tile = pair.tile;
    // An empty tile must be skipped: the loops advance by its size and would never end at 0.
    if (tile == nullptr || tile->Width() <= 0 || tile->Height() <= 0) continue;
    TBitmap* bar = pair.image->Picture()->Bitmap();
    // The bar is drawn as wide as the screen, so it is filled once and widening the window
    // uncovers pixels already there.
    if (bar->Width() == Screen->Width()) continue;
    bar->SetSize(Screen->Width(), pair.image->Height());
    for (int y = 0; y < bar->Height(); y += tile->Height()) {
      for (int x = 0; x < bar->Width(); x += tile->Width()) {
        // Cuts the last tile at the edge: on a 1024-wide bar a 300-wide tile starts at 0, 300, 600
        // and 900, and the last copy is 124 wide.
        int w = std::min(bar->Width() - x, tile->Width());
        int h = std::min(bar->Height() - y, tile->Height());
        bar->Canvas()->CopyRect(Rect(x, y, x + w, y + h), tile->Canvas(), Rect(0, 0, w, h));
      }
    }
    pair.image->Invalidate();
  }
}

void TformOrmecaMain::AdjustStripHeight() {
  // In a box 600 wide, a panel of 598 gets 2 extra pixels of height and one of 599 gets 20.
  if (pBase->Width() > scrollLinha->Width() - 2)
    scrollLinha->SetHeight(pBase->Height() + 20);
  else
    scrollLinha->SetHeight(pBase->Height() + 2);
}

// The two messages handled here do not reach the base class; everything else must, or the form
// stops working as a window.
void TformOrmecaMain::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_GETMINMAXINFO:
      WMGetMinMaxInfo(Message);
      return;
    case WM_MOUSEWHEEL:
      WMMouseWheel(Message);
      return;
    default:
      TForm::WndProc(Message);
  }
}

void TformOrmecaMain::WMGetMinMaxInfo(TMessage& Message) {
  // The system passes the structure by address and reads it back; fields not written here keep its
  // defaults.
  auto* info = reinterpret_cast<MINMAXINFO*>(Message.LParam);
  info->ptMinTrackSize.x = 640;
  info->ptMinTrackSize.y = 400;
}

void TformOrmecaMain::WMMouseWheel(TMessage& Message) {
  // HIWORD is unsigned, so the cast to short restores the sign: 0xFF88 is -120, a turn toward the
  // user, and raises the scroll position by 120.
  auto delta = static_cast<short>(HIWORD(Message.WParam));
  HTMLViewer->SetVScrollBarPosition(HTMLViewer->VScrollBarPosition() - delta);
}

PUBLISHED_CLASS(TformOrmecaMain, TForm) {
  Field("pTop", &TformOrmecaMain::pTop);
  Field("iTitulo", &TformOrmecaMain::iTitulo);
  Field("pLogo0", &TformOrmecaMain::pLogo0);
  Field("Image3", &TformOrmecaMain::Image3);
  Field("pLogo1", &TformOrmecaMain::pLogo1);
  Field("Image4", &TformOrmecaMain::Image4);
  Field("pLogo2", &TformOrmecaMain::pLogo2);
  Field("Image2", &TformOrmecaMain::Image2);
  Field("LinkValdora", &TformOrmecaMain::LinkValdora);
  Field("LinkPelnor", &TformOrmecaMain::LinkPelnor);
  Field("pLeft", &TformOrmecaMain::pLeft);
  Field("pBusca", &TformOrmecaMain::pBusca);
  Field("Image1", &TformOrmecaMain::Image1);
  Field("Label1", &TformOrmecaMain::Label1);
  Field("eProcura", &TformOrmecaMain::eProcura);
  Field("bProcurar", &TformOrmecaMain::bProcurar);
  Field("pProcura", &TformOrmecaMain::pProcura);
  Field("Image5", &TformOrmecaMain::Image5);
  Field("bCancelaProcura", &TformOrmecaMain::bCancelaProcura);
  Field("treeTimeLine", &TformOrmecaMain::treeTimeLine);
  Field("pBaseWork", &TformOrmecaMain::pBaseWork);
  Field("pTipoProcura", &TformOrmecaMain::pTipoProcura);
  Field("lTipoProcura", &TformOrmecaMain::lTipoProcura);
  Field("HTMLViewer", &TformOrmecaMain::HTMLViewer);
  Field("scrollLinha", &TformOrmecaMain::scrollLinha);
  Field("pBase", &TformOrmecaMain::pBase);
  Field("pBottom", &TformOrmecaMain::pBottom);
  Field("iBottom", &TformOrmecaMain::iBottom);
  Field("bImprimir", &TformOrmecaMain::bImprimir);
  Field("bCopiar", &TformOrmecaMain::bCopiar);
  Field("bCreditos", &TformOrmecaMain::bCreditos);
  Field("bSair", &TformOrmecaMain::bSair);
  Field("PrintDialog", &TformOrmecaMain::PrintDialog);
  Handler("FormCreate", &TformOrmecaMain::FormCreate);
  Handler("FormDestroy", &TformOrmecaMain::FormDestroy);
  Handler("FormResize", &TformOrmecaMain::FormResize);
  Handler("treeTimeLineChange", &TformOrmecaMain::treeTimeLineChange);
  Handler("HTMLViewerHotSpotClick", &TformOrmecaMain::HTMLViewerHotSpotClick);
  Handler("bImprimirClick", &TformOrmecaMain::bImprimirClick);
  Handler("bCopiarClick", &TformOrmecaMain::bCopiarClick);
  Handler("bCreditosClick", &TformOrmecaMain::bCreditosClick);
  Handler("bSairClick", &TformOrmecaMain::bSairClick);
  Handler("LinkValdoraClick", &TformOrmecaMain::LinkValdoraClick);
  Handler("LinkPelnorClick", &TformOrmecaMain::LinkPelnorClick);
  Handler("bProcurarClick", &TformOrmecaMain::bProcurarClick);
  Handler("eProcuraKeyPress", &TformOrmecaMain::eProcuraKeyPress);
  Handler("bCancelaProcuraClick", &TformOrmecaMain::bCancelaProcuraClick);
}
