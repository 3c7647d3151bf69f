// The sound window. It exists from start-up; the main window writes the sound's file, title
// and comment into it before each modal show.
#pragma once

#include "app/ui_includes.h"

class TformWavPlay : public TForm {
 public:
  explicit TformWavPlay(TComponent* Owner);

  TPanel* pTop = nullptr;
  TImage* iTop = nullptr;
  TLabel* lImagemTitulo = nullptr;
  TPanel* pComment = nullptr;
  TPanel* Panel1 = nullptr;
  TLabel* lComentario = nullptr;

  void FormCreate(TObject* Sender);

  AnsiString FTotalTime;
  AnsiString FFileName;
};

extern TformWavPlay* formWavPlay;
