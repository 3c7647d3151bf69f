/*
 * Titles the wait window and ties its showing and closing to a WaitWindowScope; the scopes share
 * the one formStatus, which must exist first.
 */
#include "app/ormeca_status.h"

TformStatus* formStatus = nullptr;

TformStatus::TformStatus(TComponent* Owner) : TForm(Owner) {}

void TformStatus::FormCreate(TObject* /*Sender*/) { SetCaption(Application->Title()); }

WaitWindowScope::WaitWindowScope(TForm* from, const AnsiString& text, bool process_messages)
    : from_(from) {
  from_->SetEnabled(false);
  formStatus->lStatus->SetCaption(text);
  formStatus->Show();
  if (process_messages) Application->ProcessMessages();
}

WaitWindowScope::~WaitWindowScope() { End(); }

void WaitWindowScope::End() {
  // Enabled before the close, so that Windows has this window to activate next.
  from_->SetEnabled(true);
  formStatus->Close();
}

PUBLISHED_CLASS(TformStatus, TForm) {
  Field("lStatus", &TformStatus::lStatus);
  Handler("FormCreate", &TformStatus::FormCreate);
}
