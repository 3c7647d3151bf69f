/*
 * Keeps a picture as one owned graphic of any registered class, and finds that class from a file's
 * extension or a class name. A picture starts with no graphic; loading, assigning and the typed
 * getters pass a new object to Take, which frees the old one and routes the new one's change
 * events to the picture's OnChange. The format table is shared by all pictures, so registering or
 * removing a format affects each of them.
 */
#include <vector>

#include "platform/base/exceptions.h"
#include "platform/base/files.h"
#include "platform/base/streams.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/graphic.h"
#include "platform/gdi/icon.h"
#include "platform/gdi/metafile.h"
#include "platform/gdi/png_image.h"

void TGraphic::SetTransparent(bool value) {
  if (value == transparent_) return;
  transparent_ = value;
  Changed();
}

// True goes through Changed and so notifies even when the graphic was already modified; false
// clears the flag silently.
void TGraphic::SetModified(bool value) {
  if (value) {
    Changed();
  } else {
    modified_ = false;
  }
}

void TGraphic::LoadFromFile(const AnsiString& FileName) {
  TFileStream stream(FileName, fmOpenRead | fmShareDenyWrite);
  LoadFromStream(&stream);
}

void TGraphic::SaveToFile(const AnsiString& FileName) {
  TFileStream stream(FileName, fmCreate);
  SaveToStream(&stream);
}

// The flag is set before the event, so a handler already sees the graphic as modified.
void TGraphic::Changed() {
  modified_ = true;
  if (OnChange) OnChange(this);
}

namespace {

struct FileFormat {
  AnsiString extension;  // upper case, without the dot
  AnsiString description;
  TGraphicClass make;
};

// Built on first use, so a registration made during static initialisation elsewhere still finds
// the table ready.
std::vector<FileFormat>& Formats() {
  static std::vector<FileFormat> formats = {
      {"BMP", "Bitmaps", [] { return static_cast<TGraphic*>(new TBitmap); }},
      {"ICO", "Icons", [] { return static_cast<TGraphic*>(new TIcon); }},
      {"PNG", "Portable Network Graphics", [] { return static_cast<TGraphic*>(new TPNGImage); }},
      {"WMF", "Metafiles", [] { return static_cast<TGraphic*>(new TMetafile); }},
      {"EMF", "Enhanced Metafiles", [] { return static_cast<TGraphic*>(new TMetafile); }},
  };
  return formats;
}

}  // namespace

TPicture::TPicture() = default;

TPicture::~TPicture() {
  delete graphic_;
}

void TPicture::Changed() {
  if (OnChange) OnChange(this);
}

// Takes ownership of graphic, which may be null. The comparison keeps the current graphic from
// being deleted when it is passed in again. Any OnChange handler the graphic had is replaced.
void TPicture::Take(TGraphic* graphic) {
  if (graphic != graphic_) {
    delete graphic_;
    graphic_ = graphic;
  }
  if (graphic_ != nullptr) graphic_->OnChange = [this](TObject*) { Changed(); };
  Changed();
}

void TPicture::SetGraphic(TGraphic* Value) {
  if (Value == graphic_) return;
  if (Value == nullptr) {
    Take(nullptr);
    return;
  }
  // The caller keeps Value; the picture stores a copy of the same class. The old graphic stays
  // until the copy has succeeded, so an exception leaves the picture as it was.
  TGraphic* copy = Value->NewOfSameClass();
  try {
    copy->Assign(Value);
  } catch (...) {
    delete copy;
    throw;
  }
  Take(copy);
}

// Never returns null: an empty picture, or one holding another class, gets a new bitmap here. That
// deletes the old graphic, fires OnChange and leaves earlier pointers to it dangling. Icon and
// Metafile work the same way.
TBitmap* TPicture::Bitmap() {
  if (dynamic_cast<TBitmap*>(graphic_) == nullptr) Take(new TBitmap);
  return static_cast<TBitmap*>(graphic_);
}

void TPicture::SetBitmap(TBitmap* Value) {
  SetGraphic(Value);
}

TIcon* TPicture::Icon() {
  if (dynamic_cast<TIcon*>(graphic_) == nullptr) Take(new TIcon);
  return static_cast<TIcon*>(graphic_);
}

void TPicture::SetIcon(TIcon* Value) {
  SetGraphic(Value);
}

TMetafile* TPicture::Metafile() {
  if (dynamic_cast<TMetafile*>(graphic_) == nullptr) Take(new TMetafile);
  return static_cast<TMetafile*>(graphic_);
}

void TPicture::SetMetafile(TMetafile* Value) {
  SetGraphic(Value);
}

int TPicture::Width() const {
  return graphic_ ? graphic_->Width() : 0;
}
int TPicture::Height() const {
  return graphic_ ? graphic_->Height() : 0;
}

void TPicture::LoadFromFile(const AnsiString& FileName) {
  AnsiString ext = ExtractFileExt(FileName);
  // "a.Png" gives ext ".Png" and key "PNG". The name alone picks the class; the file's content is
  // not looked at.
  AnsiString key = UpperCase(ext.size() > 1 ? ext.substr(1) : AnsiString());
  const FileFormat* format = nullptr;
  for (const FileFormat& f : Formats()) {
    if (f.extension == key) format = &f;
  }
  if (format == nullptr || key.empty()) {
    throw EInvalidGraphic("Unknown picture file extension (" + ext + ")");
  }
  // Loading goes into a fresh object, so a bad file leaves the current graphic in place.
  TGraphic* graphic = format->make();
  try {
    graphic->LoadFromFile(FileName);
  } catch (...) {
    delete graphic;
    throw;
  }
  Take(graphic);
}

void TPicture::SaveToFile(const AnsiString& FileName) {
  if (graphic_ != nullptr) graphic_->SaveToFile(FileName);
}

void TPicture::Assign(TPersistent* Source) {
  if (Source == nullptr) {
    SetGraphic(nullptr);
  } else if (auto* p = dynamic_cast<TPicture*>(Source)) {
    if (p != this) SetGraphic(p->graphic_);
  } else if (auto* g = dynamic_cast<TGraphic*>(Source)) {
    SetGraphic(g);
  } else {
    TPersistent::Assign(Source);
  }
}

void TPicture::AssignTo(TPersistent* Dest) {
  // A picture without a graphic has nothing to hand over and falls through to the default, which
  // raises EConvertError.
  if (auto* g = dynamic_cast<TGraphic*>(Dest); g != nullptr && graphic_ != nullptr) {
    g->Assign(graphic_);
    return;
  }
  TPersistent::AssignTo(Dest);
}

void TPicture::RegisterFileFormat(const AnsiString& Extension, const AnsiString& Description,
                                  TGraphicClass GraphicClass) {
  // "jpg" and ".JPG" both become "JPG". A known extension has its entry replaced, which keeps the
  // keys unique.
  AnsiString key = UpperCase(Extension);
  if (!key.empty() && key[0] == '.') key.erase(0, 1);
  for (FileFormat& f : Formats()) {
    if (f.extension == key) {
      f.description = Description;
      f.make = std::move(GraphicClass);
      return;
    }
  }
  Formats().push_back(FileFormat{key, Description, std::move(GraphicClass)});
}

void TPicture::UnregisterFileFormat(const AnsiString& Extension) {
  AnsiString key = UpperCase(Extension);
  if (!key.empty() && key[0] == '.') key.erase(0, 1);
  auto& formats = Formats();
  for (auto it = formats.begin(); it != formats.end(); ++it) {
    if (it->extension == key) {
      formats.erase(it);
      return;
    }
  }
}

// Class names are known only to instances, so one graphic per format is made and deleted until a
// name matches. The caller owns the result; null means no format has that class.
TGraphic* TPicture::CreateGraphicByClassName(const AnsiString& Name) {
  for (const FileFormat& f : Formats()) {
    TGraphic* g = f.make();
    if (g->ClassName() == Name) return g;
    delete g;
  }
  return nullptr;
}
