// The credits window, shown modally from the main window's credits button.
#pragma once

#include "app/ui_includes.h"

// Needs formOrmecaMain to exist by the time Label9 is clicked, because the click is passed to a
// control of that window.
class TformCreditos : public TForm {
 public:
  explicit TformCreditos(TComponent* Owner);

  // These pointers are null until bound by the names listed under PUBLISHED_CLASS.
  TImage* Image1 = nullptr;
  TLabel* Label1 = nullptr;
  TLabel* Label2 = nullptr;
  TLabel* Label3 = nullptr;
  TLabel* Label4 = nullptr;
  TLabel* Label5 = nullptr;
  TLabel* Label6 = nullptr;
  TLabel* Label7 = nullptr;
  TLabel* Label8 = nullptr;
  TLabel* Label9 = nullptr;
  TColorBitBtn* ColorBitBtn1 = nullptr;
  TPanel* Panel1 = nullptr;
  TLabel* Label10 = nullptr;

  void FormCreate(TObject* Sender);
  void Label9Click(TObject* Sender);
};

extern TformCreditos* formCreditos;
