#include "app/ormeca_wavplay.h"

TformWavPlay* formWavPlay = nullptr;

namespace {

// A name in the target's folder that no file has yet, for the copy to grow in until it is
// whole.
AnsiString FreeNameBeside(const AnsiString& Target) {
  AnsiString name = Target + ".tmp";
  for (int i = 1; FileExists(name); ++i) name = Target + "." + IntToStr(i) + ".tmp";
  return name;
}

}  // namespace

AnsiString ClockText(long long Milliseconds) {
  long long seconds = Milliseconds / 1000;
  return Format("%2.2lld:%2.2lld", seconds / 60, seconds % 60);
}

TformWavPlay::TformWavPlay(TComponent* Owner) : TForm(Owner) {}

void TformWavPlay::FormCreate(TObject* /*Sender*/) {
  SetCaption(Application->Title());
}

void TformWavPlay::FormClose(TObject* /*Sender*/, TCloseAction& /*Action*/) {
  try {
    timerClock->SetEnabled(false);
  } catch (...) {
    // Closing never reports: the window goes whatever the device says.
  }
}

void TformWavPlay::bExportClick(TObject* /*Sender*/) {
  if (!Save->Execute()) return;
  const AnsiString target = Save->FileName();
  // The copy grows in a file of its own and replaces the target only when it is whole: a
  // failed export leaves no partial file, and exporting onto the sound itself cannot empty
  // the sound before it is read.
  AnsiString partial;
  TFileStream* source = nullptr;
  TFileStream* copy = nullptr;
  try {
    source = new TFileStream(FFileName, fmOpenRead | fmShareDenyNone);
    AnsiString name = FreeNameBeside(target);
    copy = new TFileStream(name, fmCreate | fmShareExclusive);
    partial = name;
    copy->CopyFrom(*source, source->Size());
    delete source;
    source = nullptr;
    delete copy;
    copy = nullptr;
    if (!RenameFile(partial, target)) throw EInOutError("Cannot rename " + partial);
  } catch (...) {
    MessageBoxA(Handle(), "Erro ao salvar arquivo", Application->Title().c_str(),
                MB_TASKMODAL | MB_ICONERROR);
    delete source;
    delete copy;
    if (!partial.empty()) DeleteFile(partial);
  }
}

void TformWavPlay::bVoltarClick(TObject* /*Sender*/) {
  Close();
}

PUBLISHED_CLASS(TformWavPlay, TForm) {
  Field("pTop", &TformWavPlay::pTop);
  Field("iTop", &TformWavPlay::iTop);
  Field("lImagemTitulo", &TformWavPlay::lImagemTitulo);
  Field("pComment", &TformWavPlay::pComment);
  Field("Panel1", &TformWavPlay::Panel1);
  Field("lComentario", &TformWavPlay::lComentario);
  Field("Panel2", &TformWavPlay::Panel2);
  Field("lTime", &TformWavPlay::lTime);
  Field("pBottom", &TformWavPlay::pBottom);
  Field("iBottom", &TformWavPlay::iBottom);
  Field("bExport", &TformWavPlay::bExport);
  Field("bVoltar", &TformWavPlay::bVoltar);
  Field("Save", &TformWavPlay::Save);
  Field("timerClock", &TformWavPlay::timerClock);
  Handler("FormCreate", &TformWavPlay::FormCreate);
  Handler("FormClose", &TformWavPlay::FormClose);
  Handler("bExportClick", &TformWavPlay::bExportClick);
  Handler("bVoltarClick", &TformWavPlay::bVoltarClick);
}
