// The main window: title bar with the logos and the two web links, the search box, the
// timeline tree, the page view, the timeline strip and the bottom bar with the commands.
#pragma once

#include "app/ui_includes.h"

class TDiradezi;

class TformOrmecaMain : public TForm {
 public:
  explicit TformOrmecaMain(TComponent* Owner);

  // Components, bound by name from the layout.
  TPanel* pTop = nullptr;
  TImage* iTitulo = nullptr;
  TPanel* pLogo0 = nullptr;
  TImage* Image3 = nullptr;
  TPanel* pLogo1 = nullptr;
  TImage* Image4 = nullptr;
  TPanel* pLogo2 = nullptr;
  TImage* Image2 = nullptr;
  TPaintBox* LinkValdora = nullptr;
  TPaintBox* LinkPelnor = nullptr;
  TPanel* pLeft = nullptr;
  TPanel* pBusca = nullptr;
  TImage* Image1 = nullptr;
  TLabel* Label1 = nullptr;
  TEdit* eProcura = nullptr;
  TColorBitBtn* bProcurar = nullptr;
  TPanel* pProcura = nullptr;
  TImage* Image5 = nullptr;
  TColorBitBtn* bCancelaProcura = nullptr;
  TTreeView* treeTimeLine = nullptr;
  TPanel* pBaseWork = nullptr;
  TPanel* pTipoProcura = nullptr;
  TLabel* lTipoProcura = nullptr;
  THTMLViewer* HTMLViewer = nullptr;
  TScrollBox* scrollLinha = nullptr;
  TPanel* pBase = nullptr;
  TPanel* pBottom = nullptr;
  TImage* iBottom = nullptr;
  TColorBitBtn* bImprimir = nullptr;
  TColorBitBtn* bCopiar = nullptr;
  TColorBitBtn* bCreditos = nullptr;
  TColorBitBtn* bSair = nullptr;
  TPrintDialog* PrintDialog = nullptr;

  // Window handlers.
  void FormCreate(TObject* Sender);
  void FormDestroy(TObject* Sender);
  void FormResize(TObject* Sender);
  void treeTimeLineChange(TObject* Sender, TTreeNode* Node);

  // Commands.
  void HTMLViewerHotSpotClick(TObject* Sender, const AnsiString& SRC, bool& Handled);
  void bImprimirClick(TObject* Sender);
  void bCopiarClick(TObject* Sender);
  void bCreditosClick(TObject* Sender);
  void bSairClick(TObject* Sender);
  void LinkValdoraClick(TObject* Sender);
  void LinkPelnorClick(TObject* Sender);

  // Search.
  void bProcurarClick(TObject* Sender);
  void eProcuraKeyPress(TObject* Sender, char& Key);
  void bCancelaProcuraClick(TObject* Sender);

  void SetTreeToolTips(TTreeView* Tree, bool On);
  void TileBackgrounds();
  void AdjustStripHeight();

  // Owned state; each may be unset (the engine when the index is missing).
  TBitmap* FTopTile = nullptr;
  TBitmap* FBottomTile = nullptr;
  TDiradezi* FDiradezi = nullptr;

 protected:
  void WndProc(TMessage& Message) override;

 private:
  void WMGetMinMaxInfo(TMessage& Message);
  void WMMouseWheel(TMessage& Message);
  void ShowImageViewer(const AnsiString& FileName, const AnsiString& Title,
                       const AnsiString& Comment);
  void ShowSoundPlayer(const AnsiString& FileName, const AnsiString& Title,
                       const AnsiString& Comment);
  void OpenAddress(const char* Address);
};

extern TformOrmecaMain* formOrmecaMain;

// The two web sites of the title bar: the maker's and the content partner's.
extern const char* const kValdoraAddress;
extern const char* const kPelnorAddress;
