#include "app/ormeca_wavplay.h"

#include "app/ormeca_main.h"
#include "platform/base/file_replace.h"

TformWavPlay* formWavPlay = nullptr;

AnsiString ClockText(long long Milliseconds) {
  long long seconds = Milliseconds / 1000;
  return Format("%2.2lld:%2.2lld", seconds / 60, seconds % 60);
}

TformWavPlay::TformWavPlay(TComponent* Owner) : TForm(Owner) {}

void TformWavPlay::FormCreate(TObject* /*Sender*/) {
  SetCaption(Application->Title());
}

void TformWavPlay::FormShow(TObject* /*Sender*/) {
  if (FileExists(FFileName)) {
    try {
      mpWav->SetFileName(FFileName);
      mpWav->Open();
      mpWav->SetTimeFormat(tfMilliseconds);
      FTotalTime = ClockText(mpWav->Length());
      lTime->SetCaption("00:00 / " + FTotalTime);
      timerClock->SetEnabled(true);
      mpWav->Show();
      mpWav->SetWidth(129);
      mpWav->SetHeight(49);
      mpWav->Play();
      mpWav->SetEnabledButtons(TButtonSet{btPause, btStop});
    } catch (...) {
      // A sound that will not play is no error to the reader: the window shows without the
      // player, and the clock shows no other sound's time beside this title.
      mpWav->Hide();
      lTime->SetCaption("00:00 / 00:00");
    }
  } else {
    mpWav->Hide();
    lTime->SetCaption("00:00 / 00:00");
  }
  // Both bars show the main window's bottom-bar picture.
  iBottom->Picture()->Assign(formOrmecaMain->iBottom->Picture());
  iTop->Picture()->Assign(formOrmecaMain->iBottom->Picture());
  lImagemTitulo->SetWidth(pTop->ClientWidth() - 2 * lImagemTitulo->Left());
}

void TformWavPlay::timerClockTimer(TObject* /*Sender*/) {
  try {
    // With automatic rewind off the position stays at the end: rewind here, so that Play
    // starts the sound again.
    if (mpWav->Position() >= mpWav->Length()) {
      mpWav->Rewind();
      mpWav->SetEnabledButtons(TButtonSet{btPlay});
    }
    lTime->SetCaption(ClockText(mpWav->Position()) + " / " + FTotalTime);
  } catch (...) {
    lTime->SetCaption("00:00 / " + FTotalTime);
    timerClock->SetEnabled(false);
  }
}

void TformWavPlay::mpWavClick(TObject* /*Sender*/, TMPBtnType Button, bool& /*DoDefault*/) {
  // The player's own action follows.
  switch (Button) {
    case btPlay:
      mpWav->SetEnabledButtons(TButtonSet{btPause, btStop});
      break;
    case btPause:
      mpWav->SetEnabledButtons(TButtonSet{btPlay, btStop});
      break;
    case btStop:
      mpWav->Rewind();
      mpWav->SetEnabledButtons(TButtonSet{btPlay});
      break;
    default:
      break;
  }
}

void TformWavPlay::FormClose(TObject* /*Sender*/, TCloseAction& /*Action*/) {
  try {
    timerClock->SetEnabled(false);
    mpWav->Close();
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
  try {
    TFileStream source(FFileName, fmOpenRead | fmShareDenyNone);
    plat::ReplaceFileWith(target,
                          [&source](TStream& copy) { copy.CopyFrom(source, source.Size()); });
  } catch (...) {
    MessageBoxA(Handle(), "Erro ao salvar arquivo", Application->Title().c_str(),
                MB_TASKMODAL | MB_ICONERROR);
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
  Field("mpWav", &TformWavPlay::mpWav);
  Field("pBottom", &TformWavPlay::pBottom);
  Field("iBottom", &TformWavPlay::iBottom);
  Field("bExport", &TformWavPlay::bExport);
  Field("bVoltar", &TformWavPlay::bVoltar);
  Field("Save", &TformWavPlay::Save);
  Field("timerClock", &TformWavPlay::timerClock);
  Handler("FormCreate", &TformWavPlay::FormCreate);
  Handler("FormShow", &TformWavPlay::FormShow);
  Handler("FormClose", &TformWavPlay::FormClose);
  Handler("timerClockTimer", &TformWavPlay::timerClockTimer);
  Handler("mpWavClick", &TformWavPlay::mpWavClick);
  Handler("bExportClick", &TformWavPlay::bExportClick);
  Handler("bVoltarClick", &TformWavPlay::bVoltarClick);
}
