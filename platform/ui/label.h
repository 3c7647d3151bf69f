// A label: text painted on its parent, without a window.
#pragma once

#include "platform/ui/controls.h"

class TLabel : public TGraphicControl {
 public:
  explicit TLabel(TComponent* AOwner);
  AnsiString ClassName() const override { return "TLabel"; }

  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment Value);
  TTextLayout Layout() const { return layout_; }
  void SetLayout(TTextLayout Value);
  bool WordWrap() const { return word_wrap_; }
  void SetWordWrap(bool Value);
  // Clear background: the parent shows through; otherwise filled with Color.
  bool Transparent() const { return transparent_; }
  void SetTransparent(bool Value);
  // Sizes the label to its text (its width too, unless WordWrap) on every caption or font
  // change.
  bool AutoSize() const { return auto_size_; }
  void SetAutoSize(bool Value);
  // An ampersand underlines the next letter (&& shows one ampersand).
  bool ShowAccelChar() const { return show_accel_char_; }
  void SetShowAccelChar(bool Value);

  void SetText(const AnsiString& Value) override;
  void Paint() override;

 protected:
  void Loaded() override;
  void AdjustBounds();
  void WndProc(TMessage& Message) override;

 private:
  UINT DrawTextFlags() const;
  TAlignment alignment_ = taLeftJustify;
  TTextLayout layout_ = tlTop;
  bool word_wrap_ = false;
  bool transparent_ = false;
  bool auto_size_ = true;
  bool show_accel_char_ = true;
};
