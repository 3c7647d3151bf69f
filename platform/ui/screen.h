// The screen: its size, the cursors by index, the forms and the active one.
#pragma once

#include <map>
#include <vector>

#include "platform/ui/forms.h"

class TScreen : public TComponent {
 public:
  explicit TScreen(TComponent* AOwner);
  ~TScreen() override;
  AnsiString ClassName() const override { return "TScreen"; }

  // The primary screen's size in pixels.
  int Width() const;
  int Height() const;
  int PixelsPerInch() const { return 96; }

  // The cursor of an index: the standard ones are negative, the program registers its own from
  // 1 (Screen->SetCursors(1, LoadCursorA(HInstance, "MAO"))), which the screen then owns and
  // frees when it is replaced or the screen goes. An index with no cursor gives the default
  // arrow.
  HCURSOR Cursors(int Index) const;
  void SetCursors(int Index, HCURSOR Handle);
  // Overrides every control's cursor while not crDefault (an hourglass during work).
  TCursor Cursor() const { return cursor_; }
  void SetCursor(TCursor Value);

  TCustomForm* ActiveForm() const { return active_form_; }
  TWinControl* ActiveControl() const;
  int FormCount() const { return static_cast<int>(forms_.size()); }
  TCustomForm* Forms(int Index) const;
  int IndexOfForm(TCustomForm* Form) const;

  // Kept by the forms themselves.
  void AddForm(TCustomForm* Form);
  void RemoveForm(TCustomForm* Form);
  void SetActiveForm(TCustomForm* Form);

 private:
  std::map<int, HCURSOR> cursors_;
  TCursor cursor_ = crDefault;
  std::vector<TCustomForm*> forms_;
  TCustomForm* active_form_ = nullptr;
};

extern TScreen* Screen;
