// The main window's commands: page links, print, copy, credits, exit and the two web links.
#include "app/ormeca_creditos.h"
#include "app/ormeca_imgview.h"
#include "app/ormeca_main.h"
#include "app/ormeca_status.h"
#include "app/ormeca_wavplay.h"
#include "engine/ormeca_engine.h"

// Turns a link such as ref:12 into entry 12 of the engine's FMedia list and opens the window that
// the entry's prefix calls for.
void TformOrmecaMain::HTMLViewerHotSpotClick(TObject* /*Sender*/, const AnsiString& SRC,
                                              bool& Handled) {
  // The view never follows a link itself, whatever the link holds.
  Handled = true;
  if (SRC.compare(0, 4, "ref:") != 0) return;
  // Text that is not a number becomes -1, which the range test rejects; entry then stays empty,
  // matches no prefix and the click does nothing.
  int n = StrToIntDef(SRC.substr(4), -1);
  AnsiString entry;
  if (FDiradezi != nullptr && n >= 0 && n < FDiradezi->FMedia->Count())
    entry = FDiradezi->FMedia->Get(n);
  bool picture = entry.compare(0, 4, "img:") == 0;
  bool sound = !picture && entry.compare(0, 4, "snd:") == 0;
  if (!picture && !sound) return;
  AnsiString rest = entry.substr(4);
  // Cuts rest at the first bar and returns the part before it; without a bar it takes everything
  // and leaves rest empty. From a.jpg|Rua|x|y two calls give a.jpg and Rua and leave x|y as the
  // comment.
  auto take_field = [&rest]() {
    std::size_t bar = rest.find('|');
    AnsiString field = rest.substr(0, bar);
    rest = bar == AnsiString::npos ? AnsiString() : rest.substr(bar + 1);
    return field;
  };
  // The order of the two calls matters, as each removes its field from rest.
  AnsiString file_name = take_field();
  AnsiString title = take_field();
  // The comment is the rest, a further "|" included.
  if (picture)
    ShowImageViewer(ProgramDir + "dados\\img\\" + file_name, title, rest);
  else
    ShowSoundPlayer(ProgramDir + "dados\\snd\\" + file_name, title, rest);
}

void TformOrmecaMain::ShowImageViewer(const AnsiString& FileName, const AnsiString& Title,
                                      const AnsiString& Comment) {
  // The picture window's FormShow reads the file name, so it must be set before ShowModal.
  formImageViewer->FFileName = FileName;
  formImageViewer->lImagemTitulo->SetCaption(Title);
  formImageViewer->lComentario->SetCaption(Comment);
  formImageViewer->ShowModal();
}

void TformOrmecaMain::ShowSoundPlayer(const AnsiString& FileName, const AnsiString& Title,
                                      const AnsiString& Comment) {
  formWavPlay->FFileName = FileName;
  formWavPlay->lImagemTitulo->SetCaption(Title);
  formWavPlay->lComentario->SetCaption(Comment);
  formWavPlay->ShowModal();
}

void TformOrmecaMain::bImprimirClick(TObject* /*Sender*/) {
  if (!PrintDialog->Execute()) return;
  WaitWindowScope wait(this, "Aguarde. Imprimindo..."_ansi, true);
  int pages = HTMLViewer->NumPrinterPages();
  HTMLViewer->Print(1, pages);
}

void TformOrmecaMain::bCopiarClick(TObject* /*Sender*/) {
  // With nothing selected the whole page is copied, and the selection made for it is removed
  // afterwards; a selection of the reader's own is left alone.
  if (HTMLViewer->SelLength() != 0) {
    HTMLViewer->CopyToClipboard();
  } else {
    HTMLViewer->SelectAll();
    HTMLViewer->CopyToClipboard();
    HTMLViewer->SetSelLength(0);
  }
  MessageBoxA(Handle(), "Conteúdo copiado para a área de transferência"_ansi.c_str(),
              Application->Title().c_str(), MB_TASKMODAL | MB_ICONINFORMATION);
}

void TformOrmecaMain::bCreditosClick(TObject* /*Sender*/) { formCreditos->ShowModal(); }

void TformOrmecaMain::bSairClick(TObject* /*Sender*/) { Close(); }

void TformOrmecaMain::LinkValdoraClick(TObject* /*Sender*/) { OpenAddress(kValdoraAddress); }

void TformOrmecaMain::LinkPelnorClick(TObject* /*Sender*/) { OpenAddress(kPelnorAddress); }

void TformOrmecaMain::OpenAddress(const char* Address) {
  // ShellExecute reports success with a value above 32; the rest are error codes.
  if (ShellExecuteA(Handle(), "open", Address, nullptr, nullptr, SW_HIDE) <= 32) {
    MessageBoxA(Handle(),
                "Para visitar uma página da internet é necessário ter um navegador instalado"_ansi
                    .c_str(),
                Application->Title().c_str(), MB_TASKMODAL | MB_ICONERROR);
  }
}
