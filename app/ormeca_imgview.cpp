#include "app/ormeca_imgview.h"

TformImageViewer* formImageViewer = nullptr;

TformImageViewer::TformImageViewer(TComponent* Owner) : TForm(Owner) {}

void TformImageViewer::FormCreate(TObject* /*Sender*/) { SetCaption(Application->Title()); }

PUBLISHED_CLASS(TformImageViewer, TForm) {
  Field("iView", &TformImageViewer::iView);
  Field("pTop", &TformImageViewer::pTop);
  Field("iTop", &TformImageViewer::iTop);
  Field("lImagemTitulo", &TformImageViewer::lImagemTitulo);
  Field("Panel1", &TformImageViewer::Panel1);
  Field("lComentario", &TformImageViewer::lComentario);
  Field("pBottom", &TformImageViewer::pBottom);
  Field("iBottom", &TformImageViewer::iBottom);
  Handler("FormCreate", &TformImageViewer::FormCreate);
}
