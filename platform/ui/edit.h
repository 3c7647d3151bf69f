// A single-line edit box, realised as a native line edit (editing, selection, input methods).
#pragma once

#include "platform/ui/controls.h"

class TEdit : public TWinControl {
 public:
  explicit TEdit(TComponent* AOwner);
  AnsiString ClassName() const override { return "TEdit"; }

  // Text is the box's content; setting it fires OnChange.
  void SetText(const AnsiString& Value) override;
  int MaxLength() const { return max_length_; }
  void SetMaxLength(int Value);
  bool ReadOnly() const { return read_only_; }
  void SetReadOnly(bool Value);
  TBorderStyle BorderStyle() const { return border_style_; }
  void SetBorderStyle(TBorderStyle Value);
  int SelStart() const { return sel_start_; }
  void SetSelStart(int Value);
  int SelLength() const { return sel_length_; }
  void SetSelLength(int Value);
  void SelectAll();
  void Clear() { SetText(AnsiString()); }

  TNotifyEvent OnChange;

  // A character typed into the box (WM_CHAR): OnKeyPress may change it or set it to #0 to
  // swallow it; what remains is inserted at the caret, replacing the selection (backspace
  // deletes).
  void DefaultHandler(TMessage& Message) override;
  int FrameWidth() const override;
  bool WantsChars() const override;

  // Called by the backend when the user edited the text, or moved the caret or the selection.
  void TextEdited(const AnsiString& NewText, int SelStart);
  void UserSelected(int SelStart, int SelLength);

 protected:
  virtual void Change();
  void AdjustWindowStyle(TCreateParams& Params) override;

 private:
  void InsertChar(char Key);
  int max_length_ = 0;
  bool read_only_ = false;
  TBorderStyle border_style_ = bsSingle;
  int sel_start_ = 0;
  int sel_length_ = 0;
};
