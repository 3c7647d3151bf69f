/*
 * Holds the process-wide answerer that AskSeam consults, and a scripted one that installs itself
 * when built and puts its predecessor back when destroyed, so nested ones should end in reverse
 * order.
 */
#include "platform/sys/interaction.h"

#include "platform/sys/message_box.h"

namespace plat {

namespace {
// Not owned: nothing here deletes it, so an answerer must stay alive while installed.
Answerer* g_answerer = nullptr;
}

Answerer* SetAnswerer(Answerer* answerer) {
  Answerer* previous = g_answerer;
  g_answerer = answerer;
  return previous;
}

Answerer* CurrentAnswerer() {
  return g_answerer;
}

std::optional<Answer> AskSeam(const Question& question) {
  if (g_answerer == nullptr) return std::nullopt;
  return g_answerer->Ask(question);
}

ScriptedAnswerer::ScriptedAnswerer() : previous_(SetAnswerer(this)) {}

ScriptedAnswerer::~ScriptedAnswerer() {
  // Restore only if nobody replaced us meanwhile.
  if (CurrentAnswerer() == this) SetAnswerer(previous_);
}

std::optional<Answer> ScriptedAnswerer::Ask(const Question& question) {
  // Recorded before any decision, so modal shows left to run for real are listed too.
  asked.push_back(question);
  if (question.kind == DialogKind::ModalShow && !answer_modal_shows) return std::nullopt;
  if (!answers_.empty()) {
    Answer a = std::move(answers_.front());
    answers_.pop_front();
    return a;
  }
  if (fallback) return fallback;
  Answer a;
  a.result = question.kind == DialogKind::MessageBox ? IDOK : 0;
  return a;
}

void ScriptedAnswerer::PushOk() {
  Push(Answer{IDOK, {}, 1});
}
void ScriptedAnswerer::PushCancel() {
  Push(Answer{0, {}, 1});
}
void ScriptedAnswerer::PushFileName(const AnsiString& name) {
  Push(Answer{1, name, 1});
}

}  // namespace plat
