#include "app/ormeca_wavplay.h"

TformWavPlay* formWavPlay = nullptr;

TformWavPlay::TformWavPlay(TComponent* Owner) : TForm(Owner) {}

void TformWavPlay::FormCreate(TObject* /*Sender*/) { SetCaption(Application->Title()); }

PUBLISHED_CLASS(TformWavPlay, TForm) {
  Field("pTop", &TformWavPlay::pTop);
  Field("iTop", &TformWavPlay::iTop);
  Field("lImagemTitulo", &TformWavPlay::lImagemTitulo);
  Field("pComment", &TformWavPlay::pComment);
  Field("Panel1", &TformWavPlay::Panel1);
  Field("lComentario", &TformWavPlay::lComentario);
  Handler("FormCreate", &TformWavPlay::FormCreate);
}
