// The picture window. It exists from start-up; the main window writes the picture's file,
// title and comment into it before each modal show.
#pragma once

#include "app/ui_includes.h"

class TformImageViewer : public TForm {
 public:
  explicit TformImageViewer(TComponent* Owner);

  TImage* iView = nullptr;
  TPanel* pTop = nullptr;
  TImage* iTop = nullptr;
  TLabel* lImagemTitulo = nullptr;
  TPanel* Panel1 = nullptr;
  TLabel* lComentario = nullptr;
  TPanel* pBottom = nullptr;
  TImage* iBottom = nullptr;

  void FormCreate(TObject* Sender);

  AnsiString FFileName;
};

extern TformImageViewer* formImageViewer;
