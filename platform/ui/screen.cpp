/*
 * Keeps cursor handles by index, the screen-wide cursor and plain pointers to forms, and notifies
 * the backend after a cursor change so that controls take the new one. The cursors are owned and
 * destroyed here; the forms are not, so each must be removed before it is destroyed.
 */
#include "platform/ui/screen.h"

#include <algorithm>

#include "platform/gdi/draw.h"
#include "platform/ui/qt_screen.h"

TScreen* Screen = nullptr;

TScreen::TScreen(TComponent* AOwner) : TComponent(AOwner) {}

TScreen::~TScreen() {
  Destroying();
  // The screen owns the cursors the program registered.
  for (auto& [index, handle] : cursors_) DestroyCursor(handle);
  cursors_.clear();
  plat::ForgetCursors();
  // The global is cleared only if it names this object, so a second screen can go without
  // unsetting it.
  if (Screen == this) Screen = nullptr;
}

int TScreen::Width() const {
  return plat::PrimaryScreenSize().x;
}
int TScreen::Height() const {
  return plat::PrimaryScreenSize().y;
}

HCURSOR TScreen::Cursors(int Index) const {
  auto it = cursors_.find(Index);
  if (it != cursors_.end()) return it->second;
  return plat::DefaultCursor();
}

void TScreen::SetCursors(int Index, HCURSOR Handle) {
  auto it = cursors_.find(Index);
  if (it != cursors_.end()) {
    // Setting the same handle again must stop here: going on would destroy the cursor and then
    // store it.
    if (it->second == Handle) return;
    DestroyCursor(it->second);
    cursors_.erase(it);
  }
  // The default arrow is the backend's; setting it just leaves the index unregistered.
  if (Handle != nullptr && Handle != plat::DefaultCursor()) cursors_[Index] = Handle;
  plat::CursorChanged(Index);
}

void TScreen::SetCursor(TCursor Value) {
  if (Value == cursor_) return;
  cursor_ = Value;
  plat::CursorsChanged();
}

TWinControl* TScreen::ActiveControl() const {
  return active_form_ != nullptr ? active_form_->ActiveControl() : nullptr;
}

TCustomForm* TScreen::Forms(int Index) const {
  if (Index < 0 || Index >= FormCount())
    throw EListError(Format("List index out of bounds (%d)", Index));
  return forms_[static_cast<std::size_t>(Index)];
}

int TScreen::IndexOfForm(TCustomForm* Form) const {
  auto it = std::find(forms_.begin(), forms_.end(), Form);
  return it == forms_.end() ? -1 : static_cast<int>(it - forms_.begin());
}

void TScreen::AddForm(TCustomForm* Form) {
  if (IndexOfForm(Form) < 0) forms_.push_back(Form);
}

void TScreen::RemoveForm(TCustomForm* Form) {
  // Only the pointer is dropped. Clearing the active form too keeps ActiveControl from reading a
  // form that is gone.
  forms_.erase(std::remove(forms_.begin(), forms_.end(), Form), forms_.end());
  if (active_form_ == Form) active_form_ = nullptr;
}

void TScreen::SetActiveForm(TCustomForm* Form) {
  active_form_ = Form;
}
