/*
 * Changes to the clipboard collect in a pending set while a group is open, and the set goes to the
 * system clipboard as a whole when the outermost group closes. Each writer opens and closes a
 * group of its own, so a lone call publishes at once, while calls between an outer Open and Close
 * go out together. Reads look at pending changes before the system clipboard.
 */
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <memory>

#include "platform/base/exceptions.h"
#include "platform/gdi/draw.h"
#include "platform/qt/qt_application.h"
#include "platform/qt/qt_gdi_canvas.h"
#include "platform/qt/qt_gdi_objects.h"
#include "platform/sys/clipboard.h"

namespace plat::qt {

class ClipboardState {
 public:
  int open = 0;
  bool changed = false;
  std::unique_ptr<QMimeData> pending;

  QClipboard* Board() {
    EnsureApplication();
    return QGuiApplication::clipboard();
  }
  // Changes go to a pending set while open; the first change of a group starts from empty
  // unless the group only adds to what is there (as SetAsHandle after Clear does).
  QMimeData& Pending() {
    if (!pending) pending = std::make_unique<QMimeData>();
    changed = true;
    return *pending;
  }
  // setMimeData takes ownership of the set, so pending is null afterwards and the next group
  // starts from an empty one.
  void Commit() {
    if (!changed) return;
    Board()->setMimeData(pending.release());
    changed = false;
  }
};

}  // namespace plat::qt

TClipboard::TClipboard() : state_(new plat::qt::ClipboardState) {}
TClipboard::~TClipboard() {
  delete state_;
}

void TClipboard::Open() {
  ++state_->open;
}

void TClipboard::Close() {
  // A Close without an Open is ignored, which keeps the count from going below zero.
  if (state_->open == 0) return;
  // Open, SetAsText, Close counts 1, 2, 1, 0: only the last step commits.
  if (--state_->open == 0) state_->Commit();
}

void TClipboard::Clear() {
  Open();
  state_->pending = std::make_unique<QMimeData>();
  state_->changed = true;
  Close();
}

AnsiString TClipboard::AsText() const {
  if (state_->changed && state_->pending && state_->pending->hasText())
    return Utf16ToAnsi(state_->pending->text().toStdU16String());
  return Utf16ToAnsi(state_->Board()->text().toStdU16String());
}

void TClipboard::SetAsText(const AnsiString& text) {
  Open();
  // Setting text replaces everything on the clipboard, as the class library does.
  state_->pending = std::make_unique<QMimeData>();
  state_->Pending().setText(QString::fromStdU16String(AnsiToUtf16(text)));
  Close();
}

bool TClipboard::HasFormat(unsigned format) const {
  const QMimeData* data =
      state_->changed && state_->pending ? state_->pending.get() : state_->Board()->mimeData();
  if (data == nullptr) return false;
  if (format == CF_TEXT) return data->hasText();
  if (format == CF_BITMAP) return data->hasImage();
  return false;
}

void TClipboard::SetAsHandle(unsigned format, THandle handle) {
  if (format != CF_BITMAP) throw EInvalidOperation("Unsupported clipboard format");
  auto* bitmap = reinterpret_cast<HBITMAP>(handle);
  if (bitmap == nullptr) throw EInvalidOperation("Invalid bitmap handle");
  // The call takes over the handle: the pixels are copied before the bitmap is deleted, and it is
  // gone even when the null check below throws.
  QImage image = plat::qt::BitmapImageRef(bitmap).copy();
  DeleteObject(bitmap);
  if (image.isNull()) throw EInvalidOperation("Invalid bitmap handle");
  Open();
  state_->Pending().setImageData(image);
  Close();
}

TClipboard* Clipboard() {
  static TClipboard* clipboard = new TClipboard;
  return clipboard;
}
