/*
 * Sizes and titles the credits window and forwards a click on Label9 to the main window's
 * LinkPelnor, whose handler opens the page.
 */
#include "app/ormeca_creditos.h"

#include "app/ormeca_main.h"

TformCreditos* formCreditos = nullptr;

TformCreditos::TformCreditos(TComponent* Owner) : TForm(Owner) {}

// Takes the title as it stands when the window is created, so Application's title must be set
// before CreateForm.
void TformCreditos::FormCreate(TObject* /*Sender*/) {
  SetCaption(Application->Title());
  SetClientWidth(383);
  SetClientHeight(274);
}

void TformCreditos::Label9Click(TObject* /*Sender*/) {
  // The same handler as the partner's logo, so both open the page the same way.
  TPaintBox* link = formOrmecaMain->LinkPelnor;
  // OnClick may be unassigned; the paint box is passed as the sender, not the label.
  if (link->OnClick) link->OnClick(link);
}

PUBLISHED_CLASS(TformCreditos, TForm) {
  Field("Image1", &TformCreditos::Image1);
  Field("Label1", &TformCreditos::Label1);
  Field("Label2", &TformCreditos::Label2);
  Field("Label3", &TformCreditos::Label3);
  Field("Label4", &TformCreditos::Label4);
  Field("Label5", &TformCreditos::Label5);
  Field("Label6", &TformCreditos::Label6);
  Field("Label7", &TformCreditos::Label7);
  Field("Label8", &TformCreditos::Label8);
  Field("Label9", &TformCreditos::Label9);
  Field("ColorBitBtn1", &TformCreditos::ColorBitBtn1);
  Field("Panel1", &TformCreditos::Panel1);
  Field("Label10", &TformCreditos::Label10);
  Handler("FormCreate", &TformCreditos::FormCreate);
  Handler("Label9Click", &TformCreditos::Label9Click);
}
