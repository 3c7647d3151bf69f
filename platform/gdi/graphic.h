// Pictures: the abstract graphic, and TPicture, which holds one graphic of any registered
// format and picks the format of a file by its extension.
#pragma once

#include <functional>

#include "platform/base/ansi_string.h"
#include "platform/base/object.h"
#include "platform/gdi/persistent.h"
#include "platform/gdi/win_types.h"

class TCanvas;
class TStream;
class TBitmap;
class TIcon;
class TMetafile;

class TGraphic : public TPersistent {
 public:
  AnsiString ClassName() const override { return "TGraphic"; }
  // A new, empty graphic of the same class.
  virtual TGraphic* NewOfSameClass() const = 0;

  virtual bool Empty() const = 0;
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  virtual void SetWidth(int value) = 0;
  virtual void SetHeight(int value) = 0;
  virtual bool Transparent() const { return transparent_; }
  virtual void SetTransparent(bool value);
  virtual HPALETTE Palette() { return nullptr; }
  virtual void SetPalette(HPALETTE) {}
  bool Modified() const { return modified_; }
  void SetModified(bool value);

  // Draws the whole graphic stretched into Rect of the canvas.
  virtual void Draw(TCanvas* ACanvas, const TRect& Rect) = 0;

  // A bad or truncated stream raises EInvalidGraphic and leaves the graphic as it was.
  virtual void LoadFromStream(TStream* Stream) = 0;
  virtual void SaveToStream(TStream* Stream) = 0;
  virtual void LoadFromFile(const AnsiString& FileName);
  virtual void SaveToFile(const AnsiString& FileName);

  TNotifyEvent OnChange;

 protected:
  virtual void Changed();
  bool transparent_ = false;
  bool modified_ = false;
};

using TGraphicClass = std::function<TGraphic*()>;

class TPicture : public TPersistent {
 public:
  TPicture();
  ~TPicture() override;
  AnsiString ClassName() const override { return "TPicture"; }

  // The graphic held, or nullptr.
  TGraphic* Graphic() const { return graphic_; }
  // Holds a copy of Value (a new graphic of its class, assigned from it); nullptr empties.
  void SetGraphic(TGraphic* Value);
  // The held bitmap; a picture holding another kind of graphic, or none, first turns into an
  // empty bitmap.
  TBitmap* Bitmap();
  void SetBitmap(TBitmap* Value);
  TIcon* Icon();
  void SetIcon(TIcon* Value);
  TMetafile* Metafile();
  void SetMetafile(TMetafile* Value);
  int Width() const;
  int Height() const;

  // Picks the graphic class by the file's extension; an unknown one raises EInvalidGraphic
  // "Unknown picture file extension (.jpe)". On failure the picture keeps what it held.
  void LoadFromFile(const AnsiString& FileName);
  void SaveToFile(const AnsiString& FileName);
  void Assign(TPersistent* Source) override;

  // Registers (or replaces) the class of an extension, given without its dot.
  static void RegisterFileFormat(const AnsiString& Extension, const AnsiString& Description,
                                 TGraphicClass GraphicClass);
  static void UnregisterFileFormat(const AnsiString& Extension);
  // A new graphic of the registered class whose ClassName() is Name (for layouts that store a
  // picture as a class name and data), or nullptr.
  static TGraphic* CreateGraphicByClassName(const AnsiString& Name);

  TNotifyEvent OnChange;

 protected:
  void AssignTo(TPersistent* Dest) override;
  void Changed();

 private:
  void Take(TGraphic* graphic);
  TGraphic* graphic_ = nullptr;
};
