// The sound window. It exists from start-up; the main window writes the sound's file, title
// and comment into it before each modal show. It plays the sound at once, shows the elapsed
// and the total time, and exports the file as a copy.
#pragma once

#include "app/ui_includes.h"
#include "platform/media/media_player.h"

class TformWavPlay : public TForm {
 public:
  explicit TformWavPlay(TComponent* Owner);

  TPanel* pTop = nullptr;
  TImage* iTop = nullptr;
  TLabel* lImagemTitulo = nullptr;
  TPanel* pComment = nullptr;
  TPanel* Panel1 = nullptr;
  TLabel* lComentario = nullptr;
  TPanel* Panel2 = nullptr;
  TLabel* lTime = nullptr;
  TMediaPlayer* mpWav = nullptr;
  TPanel* pBottom = nullptr;
  TImage* iBottom = nullptr;
  TColorBitBtn* bExport = nullptr;
  TColorBitBtn* bVoltar = nullptr;
  TSaveDialog* Save = nullptr;
  TTimer* timerClock = nullptr;

  void FormCreate(TObject* Sender);
  void FormShow(TObject* Sender);
  void FormClose(TObject* Sender, TCloseAction& Action);
  void timerClockTimer(TObject* Sender);
  void mpWavClick(TObject* Sender, TMPBtnType Button, bool& DoDefault);
  void bExportClick(TObject* Sender);
  void bVoltarClick(TObject* Sender);

  AnsiString FTotalTime;
  AnsiString FFileName;
};

// A time in milliseconds as minutes and seconds, "mm:ss"; minutes are not wrapped into hours
// (61:05, 100:00).
AnsiString ClockText(long long Milliseconds);

extern TformWavPlay* formWavPlay;
