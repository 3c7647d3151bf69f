// The application object: creates the program's forms, runs the message loop, reports errors
// that no handler caught. `Application` is the one object, made on first use of the pointer's
// target by the start-up code (or by a test) through plat::EnsureApplicationObject.
#pragma once

#include "platform/ui/forms.h"

using TExceptionEvent = std::function<void(TObject* Sender, Exception* E)>;

class TApplication : public TComponent {
 public:
  explicit TApplication(TComponent* AOwner);
  ~TApplication() override;
  AnsiString ClassName() const override { return "TApplication"; }

  void Initialize();
  const AnsiString& Title() const { return title_; }
  void SetTitle(const AnsiString& Value) { title_ = Value; }
  // The program file, full path.
  AnsiString ExeName() const;
  const AnsiString& HelpFile() const { return help_file_; }
  void SetHelpFile(const AnsiString& Value) { help_file_ = Value; }

  // Makes a form owned by the application: constructs it, stores it in Reference, reads its
  // layout, then runs its OnCreate (an error there reaches the default error report and the
  // form is still created). The first form created becomes the main form.
  template <typename T>
  void CreateForm(T*& Reference) {
    T* form = new T(this);
    Reference = form;
    InitializeForm(form);
  }
  // The layout reading and creation step of CreateForm, for a form constructed elsewhere.
  void InitializeForm(TForm* Form);

  TCustomForm* MainForm() const { return main_form_; }
  // Shows the main form and runs messages until Terminate (closing the main form calls it).
  void Run();
  void Terminate();
  bool Terminated() const { return terminated_; }
  // Runs the messages that are pending now, once, and returns.
  void ProcessMessages();
  // Waits for at least one message and runs it (a nested loop's step).
  void HandleMessage();

  // Opens the help at a context number: fires OnHelp; without a help file nothing opens and
  // the result is false.
  bool HelpContext(int Context);
  std::function<bool(WORD Command, int Data, bool& CallHelp)> OnHelp;

  // The default error report: a message box with the error icon, captioned with the title,
  // showing the message with a full stop added when its last character's code is above that
  // of the full stop.
  void ShowException(Exception* E);
  // Hands the exception being handled (call it inside a catch block) to OnException, or to
  // ShowException when there is none.
  void HandleException(TObject* Sender);
  TExceptionEvent OnException;

  TNotifyEvent OnActivate;
  TNotifyEvent OnDeactivate;

  // Hint settings kept for the controls' tool tips.
  bool ShowHint() const { return show_hint_; }
  void SetShowHint(bool Value) { show_hint_ = Value; }

  // Kept by the forms: a form that goes is no main form any more; modal loops nest.
  void FormDestroyed(TCustomForm* Form);
  void ModalStarted() { ++modal_level_; }
  void ModalFinished() {
    if (modal_level_ > 0) --modal_level_;
  }
  int ModalLevel() const { return modal_level_; }

 private:
  void ShowMessageText(const AnsiString& Message);
  AnsiString title_;
  AnsiString help_file_;
  TCustomForm* main_form_ = nullptr;
  bool terminated_ = false;
  bool show_hint_ = true;
  bool running_ = false;
  int modal_level_ = 0;
};

extern TApplication* Application;

namespace plat {
// Makes `Application` (and `Screen`) when they do not exist yet; returns it.
TApplication* EnsureApplicationObject();
// Frees every form and the application object (end of the program, or between tests).
void DestroyApplicationObject();
}  // namespace plat
