/*
 * Starts the program's forms, pumps messages until the program ends, and routes uncaught
 * exceptions to a handler or an error box. InitializeForm takes the first form as main form; Run
 * shows it and repeats HandleMessage until Terminate sets the flag or the main form is destroyed.
 * Code that uses the global pointers needs EnsureApplicationObject to have run first.
 */
#include "platform/ui/application.h"

#include "platform/base/files.h"
#include "platform/sys/message_box.h"
#include "platform/ui/form_reader.h"
#include "platform/ui/qt_loop.h"
#include "platform/ui/screen.h"

TApplication* Application = nullptr;

TApplication::TApplication(TComponent* AOwner) : TComponent(AOwner) {
  title_ = ChangeFileExt(ExtractFileName(ExeName()), "");
}

TApplication::~TApplication() {
  Destroying();
  // The forms go first, while the application object is whole (their destroy handlers may
  // use it).
  DestroyComponents();
  // Cleared after the forms are gone, so their handlers can still reach the global pointer.
  if (Application == this) Application = nullptr;
}

void TApplication::Initialize() {}

AnsiString TApplication::ExeName() const {
  return plat::ProgramFileName();
}

void TApplication::InitializeForm(TForm* Form) {
  if (main_form_ == nullptr) main_form_ = Form;
  Form->DisableAlign();
  try {
    plat::ReadFormLayout(*Form);
  } catch (...) {
    // Repeated on the failure path, or a failed read would leave the form with alignment held off.
    Form->EnableAlign();
    throw;
  }
  Form->EnableAlign();
  // The main window's handle exists from its creation on, as the start-up relies on.
  if (main_form_ == Form) Form->HandleNeeded();
  Form->DoCreate();
}

void TApplication::FormDestroyed(TCustomForm* Form) {
  if (main_form_ == Form) main_form_ = nullptr;
}

void TApplication::Run() {
  running_ = true;
  if (main_form_ != nullptr && !terminated_) main_form_->Show();
  while (!terminated_) {
    // FormDestroyed clears the pointer, so losing the main form ends the loop even without
    // Terminate.
    if (main_form_ == nullptr) break;
    HandleMessage();
  }
  running_ = false;
}

void TApplication::Terminate() {
  terminated_ = true;
  // A loop blocked waiting for a message would not test the flag until something else arrived.
  plat::WakeMessageLoop();
}

void TApplication::ProcessMessages() {
  plat::RunPendingMessages();
}

void TApplication::HandleMessage() {
  try {
    plat::WaitAndRunMessages();
  } catch (Exception&) {
    HandleException(this);
  }
}

bool TApplication::HelpContext(int Context) {
  bool call_help = true;
  bool result = false;
  // A handler that clears call_help has its own result returned even without a help file.
  if (OnHelp) result = OnHelp(0x0001 /* HELP_CONTEXT */, Context, call_help);
  // There is no help viewer: without a help file nothing opens.
  if (call_help && help_file_.empty()) return false;
  return result;
}

void TApplication::ShowException(Exception* E) {
  AnsiString message = E->Message();
  // "Disk full" ends in 'l' (108), above '.' (46), and gains a stop; "Stop!" ends in '!' (33) and
  // stays. The unsigned cast makes accented letters count as above.
  if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') message += '.';
  ShowMessageText(message);
}

void TApplication::ShowMessageText(const AnsiString& Message) {
  MessageBoxA(nullptr, Message.c_str(), title_.c_str(), MB_OK | MB_ICONSTOP);
}

void TApplication::HandleException(TObject* Sender) {
  std::exception_ptr current = std::current_exception();
  if (!current) return;
  try {
    // Rethrowing recovers the exception's type. One that matches neither catch clause leaves this
    // method again.
    std::rethrow_exception(current);
  } catch (Exception& e) {
    if (OnException)
      OnException(Sender, &e);
    else
      ShowException(&e);
  } catch (std::exception& e) {
    // The wrapper lives only for this call, so a handler must not keep the pointer.
    Exception wrapped(Utf8ToAnsi(e.what()));
    if (OnException)
      OnException(Sender, &wrapped);
    else
      ShowException(&wrapped);
  }
}

namespace plat {

TApplication* EnsureApplicationObject() {
  if (Application == nullptr) {
    Application = new TApplication(nullptr);
    Screen = new TScreen(nullptr);
  }
  return Application;
}

void DestroyApplicationObject() {
  TApplication* app = Application;
  if (app != nullptr) {
    delete app;
    Application = nullptr;
  }
  // Screen goes last, so it is still there while the forms are destroyed.
  delete Screen;
  Screen = nullptr;
}

}  // namespace plat
