// The desktop's clipboard: text, and a bitmap handed over as a handle in the bitmap format.
// Open and Close bracket a group of changes, which reach the desktop together at the last
// Close; a change made while the clipboard is not open brackets itself.
#pragma once

#include <cstdint>

#include "platform/base/ansi_string.h"
#include "platform/base/object.h"
#include "platform/gdi/win_types.h"

constexpr unsigned CF_TEXT = 1;
// CF_BITMAP comes with the graphics layer's win_types.h.

namespace plat::qt {
class ClipboardState;
}

class TClipboard : public TObject {
 public:
  TClipboard();
  ~TClipboard() override;

  void Open();
  void Close();
  // Empties the clipboard (EmptyClipboard).
  void Clear();

  AnsiString AsText() const;
  void SetAsText(const AnsiString& text);
  void SetTextBuf(const char* text) { SetAsText(text ? text : ""); }
  bool HasFormat(unsigned format) const;

  // CF_BITMAP with a pixel object of the graphics layer (an HBITMAP as THandle, as
  // TBitmap::SaveToClipboardFormat gives it). As with the system's clipboard, the clipboard
  // takes the handle over and frees it.
  void SetAsHandle(unsigned format, THandle handle);

 private:
  plat::qt::ClipboardState* state_;
};

// The one clipboard object of the process.
TClipboard* Clipboard();
