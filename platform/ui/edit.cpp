/*
 * Keeps a single-line edit box's text, caret, selection and limit in step with its native widget,
 * from both sides. The program's setters store the new state and notify the backend, while
 * TextEdited and UserSelected only record what the widget already did. A WM_CHAR reaches
 * DefaultHandler, which leaves it to the inherited handler or has InsertChar edit the stored text.
 * Text changes end in Change, after text and caret have been stored.
 */
#include "platform/ui/edit.h"

#include <algorithm>

#include "platform/ui/backend.h"

TEdit::TEdit(TComponent* AOwner) : TWinControl(AOwner) {
  SetBounds(0, 0, 121, 25);
  SetTabStop(true);
  SetParentColor(false);
  SetColor(clWindow);
}

void TEdit::SetText(const AnsiString& Value) {
  // Setting the same text again keeps the selection and fires no OnChange.
  if (Value == Text()) return;
  AnsiString v = Value;
  // A limit of 0 means none; with a limit of 3, "abcdef" is stored as "abc".
  if (max_length_ > 0 && static_cast<int>(v.size()) > max_length_)
    v.resize(static_cast<std::size_t>(max_length_));
  TWinControl::SetText(v);
  sel_start_ = std::min(sel_start_, static_cast<int>(v.size()));
  sel_length_ = 0;
  Change();
}

void TEdit::TextEdited(const AnsiString& NewText, int SelStart) {
  // Stored before the comparison, so a report with unchanged text still moves the caret without
  // firing OnChange.
  sel_start_ = SelStart;
  if (NewText == Text()) return;
  TWinControl::SetText(NewText);
  sel_length_ = 0;
  Change();
}

void TEdit::UserSelected(int SelStart, int SelLength) {
  sel_start_ = std::clamp(SelStart, 0, static_cast<int>(Text().size()));
  // The length is bounded by the start just clamped: in a text of 5, start 4 and length 3 give
  // length 1.
  sel_length_ = std::clamp(SelLength, 0, static_cast<int>(Text().size()) - sel_start_);
}

void TEdit::Change() {
  if (OnChange) OnChange(this);
}

void TEdit::SetMaxLength(int Value) {
  // Text already held is not cut here; the limit counts at the next SetText or InsertChar.
  max_length_ = std::max(0, Value);
  if (Backend()) Backend()->StyleChanged();
}

void TEdit::SetReadOnly(bool Value) {
  read_only_ = Value;
  if (Backend()) Backend()->StyleChanged();
}

void TEdit::SetBorderStyle(TBorderStyle Value) {
  border_style_ = Value;
  if (Backend()) Backend()->StyleChanged();
}

void TEdit::SetSelStart(int Value) {
  sel_start_ = std::clamp(Value, 0, static_cast<int>(Text().size()));
  sel_length_ = 0;
  if (Backend()) Backend()->ContentChanged();
}

void TEdit::SetSelLength(int Value) {
  sel_length_ = std::clamp(Value, 0, static_cast<int>(Text().size()) - sel_start_);
  if (Backend()) Backend()->ContentChanged();
}

void TEdit::SelectAll() {
  sel_start_ = 0;
  sel_length_ = static_cast<int>(Text().size());
  if (Backend()) Backend()->ContentChanged();
}

int TEdit::FrameWidth() const {
  // Uses the same conditions as AdjustWindowStyle, so the width and the border style bits must
  // change together.
  if (border_style_ != bsSingle) return 0;
  return Ctl3D() ? 2 : 1;
}

bool TEdit::WantsChars() const {
  return true;
}

void TEdit::AdjustWindowStyle(TCreateParams& Params) {
  TWinControl::AdjustWindowStyle(Params);
  if (border_style_ == bsSingle) {
    if (Ctl3D())
      Params.ExStyle |= WS_EX_CLIENTEDGE;
    else
      Params.Style |= WS_BORDER;
  }
}

void TEdit::InsertChar(char Key) {
  if (read_only_) return;
  AnsiString text = Text();
  int start = std::clamp(sel_start_, 0, static_cast<int>(text.size()));
  int length = std::clamp(sel_length_, 0, static_cast<int>(text.size()) - start);
  if (Key == '\b') {
    // Backspace without a selection takes the character before the caret: "abc" with the caret at
    // 3 becomes "ab", caret 2.
    if (length == 0 && start > 0) {
      --start;
      length = 1;
    }
    text.erase(static_cast<std::size_t>(start), static_cast<std::size_t>(length));
  } else if (static_cast<unsigned char>(Key) >= 32) {
    // The selected characters are about to go, so they don't count: a full box of 5 with 2
    // selected still accepts a character.
    if (max_length_ > 0 && static_cast<int>(text.size()) - length >= max_length_) return;
    text.replace(static_cast<std::size_t>(start), static_cast<std::size_t>(length), 1, Key);
    ++start;
  } else {
    return;  // Enter, Esc and other control characters insert nothing
  }
  // The inherited setter is called because TEdit::SetText would fire Change before the new caret
  // is stored.
  TWinControl::SetText(text);
  sel_start_ = start;
  sel_length_ = 0;
  if (Backend()) Backend()->ContentChanged();
  Change();
}

void TEdit::DefaultHandler(TMessage& Message) {
  if (Message.Msg == WM_CHAR) {
    char key = static_cast<char>(Message.WParam);
    // A realised box edits itself unless a handler changed the key; then we put in the new one.
    if (Backend() != nullptr && !Backend()->ReplaceTypedChar(key)) {
      TWinControl::DefaultHandler(Message);
      return;
    }
    InsertChar(key);
    return;
  }
  TWinControl::DefaultHandler(Message);
}
