// The word search from the reader's side: the search box, its button, the banner and the
// cancel panel.
#include "app/ormeca_main.h"
#include "app/ormeca_status.h"
#include "engine/ormeca_engine.h"

void TformOrmecaMain::bProcurarClick(TObject* /*Sender*/) {
  AnsiString word = Trim(eProcura->Text());
  if (FDiradezi == nullptr) return;
  if (word == FDiradezi->FSearchWord) return;
  WaitWindowScope wait(this, "Aguarde. Procurando..."_ansi, true);
  if (!word.empty()) {
    lTipoProcura->SetCaption("Procurando tópicos com a palavra \""_ansi + word + "\"");
    pTipoProcura->Show();
    pProcura->Show();
    FDiradezi->SetSearchWord(word);
    if (FDiradezi->FSearchWord != word) {
      // No topic holds the word: the report comes after the wait window has gone.
      wait.End();
      pProcura->Hide();
      pTipoProcura->Hide();
      MessageBoxA(Handle(), "Texto não encontrado"_ansi.c_str(), Application->Title().c_str(),
                  MB_OK | MB_ICONERROR | MB_TASKMODAL);
    }
  } else {
    pTipoProcura->Hide();
    pProcura->Hide();
    FDiradezi->SetSearchWord("");
  }
}

void TformOrmecaMain::eProcuraKeyPress(TObject* /*Sender*/, char& Key) {
  if (Key == '\r') {
    Key = '\0';
    bProcurar->Click();
  }
}

void TformOrmecaMain::bCancelaProcuraClick(TObject* /*Sender*/) {
  if (FDiradezi == nullptr) return;
  pTipoProcura->Hide();
  pProcura->Hide();
  FDiradezi->SetSearchWord("");
}
