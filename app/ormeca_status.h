// The wait window: always on top, no border icons, one label with the current wait text; and
// the protocol that long operations follow around it.
#pragma once

#include "app/ui_includes.h"

class TformStatus : public TForm {
 public:
  explicit TformStatus(TComponent* Owner);

  TLabel* lStatus = nullptr;

  void FormCreate(TObject* Sender);
};

extern TformStatus* formStatus;

// Disables the window an operation started from, shows the wait text and, when asked, lets
// pending messages run once so both paint before the work; End (or leaving the scope, also by
// an error) enables the window again and closes the wait window. Ending twice is harmless.
class WaitWindowScope {
 public:
  WaitWindowScope(TForm* from, const AnsiString& text, bool process_messages);
  ~WaitWindowScope();
  WaitWindowScope(const WaitWindowScope&) = delete;
  WaitWindowScope& operator=(const WaitWindowScope&) = delete;

  void End();

 private:
  TForm* from_;
};
