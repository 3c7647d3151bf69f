// One seam for every modal question the program asks: message boxes, the save and print
// dialogs, and a form's modal show. With no answerer installed the real dialog shows; a test
// installs one that records each question and answers it without a window.
#pragma once

#include <deque>
#include <optional>
#include <vector>

#include "platform/base/ansi_string.h"

namespace plat {

enum class DialogKind { MessageBox, SaveDialog, PrintDialog, ModalShow };

struct Question {
  DialogKind kind = DialogKind::MessageBox;
  AnsiString text;         // message box text
  AnsiString caption;      // message box caption, dialog title, or the shown form's name
  unsigned flags = 0;      // message box flags, or dialog options
  AnsiString file_name;    // save dialog: the name it opens with
  AnsiString filter;       // save dialog: "Name|*.ext|..."
  AnsiString default_ext;  // save dialog
};

struct Answer {
  int result = 0;        // message box: IDOK...; dialogs: 1 accepted, 0 cancelled; modal result
  AnsiString file_name;  // save dialog: the chosen name
  int copies = 1;        // print dialog
};

class Answerer {
 public:
  virtual ~Answerer() = default;
  // nullopt lets the real dialog show.
  virtual std::optional<Answer> Ask(const Question& question) = 0;
};

// Installs the answerer for the whole process (nullptr restores the real dialogs); returns
// the previous one.
Answerer* SetAnswerer(Answerer* answerer);
Answerer* CurrentAnswerer();

// What a dialog calls: the installed answerer's answer, or nullopt when the real one must show.
std::optional<Answer> AskSeam(const Question& question);

// Records every question and answers from a queue; when the queue is empty it answers with
// `fallback` (OK for message boxes, cancel for dialogs unless set otherwise). Modal shows of
// forms are recorded but left to run for real unless `answer_modal_shows` is set.
class ScriptedAnswerer : public Answerer {
 public:
  ScriptedAnswerer();
  ~ScriptedAnswerer() override;
  std::optional<Answer> Ask(const Question& question) override;

  void Push(Answer answer) { answers_.push_back(std::move(answer)); }
  void PushOk();
  void PushCancel();
  void PushFileName(const AnsiString& name);

  std::vector<Question> asked;
  std::optional<Answer> fallback;  // unset: OK for a message box, cancel for anything else
  bool answer_modal_shows = false;

 private:
  std::deque<Answer> answers_;
  Answerer* previous_;
};

}  // namespace plat
