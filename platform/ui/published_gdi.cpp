// The graphics objects that layouts reach through nested properties: fonts, pictures and
// bitmaps. A picture's data in a layout is the file image of its graphic.
#include <memory>

#include "platform/base/streams.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/graphic.h"
#include "platform/gdi/graphics_objects.h"
#include "platform/gdi/icon.h"
#include "platform/gdi/metafile.h"
#include "platform/gdi/png_image.h"
#include "platform/ui/published.h"
#include "platform/ui/published_platform.h"

namespace plat {

namespace {

// The graphic class of a file image, told by its first bytes; a resource file's extension
// decides when the bytes say nothing.
std::unique_ptr<TGraphic> GraphicFor(const AnsiString& bytes, std::string_view extension) {
  auto starts = [&](std::string_view sig) { return bytes.compare(0, sig.size(), sig) == 0; };
  bool emf = bytes.size() >= 44 && bytes.compare(40, 4, " EMF") == 0;
  if (starts("BM") || (bytes.size() < 2 && SameText(extension, ".bmp")))
    return std::make_unique<TBitmap>();
  if (starts("\x89PNG\r\n\x1A\n")) return std::make_unique<TPNGImage>();
  if (starts(std::string_view("\0\0\1\0", 4))) return std::make_unique<TIcon>();
  if (starts("\xD7\xCD\xC6\x9A") || emf) return std::make_unique<TMetafile>();
  if (SameText(extension, ".bmp")) return std::make_unique<TBitmap>();
  if (SameText(extension, ".png")) return std::make_unique<TPNGImage>();
  if (SameText(extension, ".ico")) return std::make_unique<TIcon>();
  if (SameText(extension, ".wmf") || SameText(extension, ".emf"))
    return std::make_unique<TMetafile>();
  throw EPropertyError("the picture data is of no known graphic format");
}

void LoadGraphic(TGraphic& graphic, const AnsiString& bytes) {
  TMemoryStream stream;
  stream.WriteBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
  stream.SetPosition(0);
  graphic.LoadFromStream(&stream);
}

AnsiString SaveGraphic(TGraphic* graphic) {
  if (graphic == nullptr || graphic->Empty()) return {};
  TMemoryStream stream;
  graphic->SaveToStream(&stream);
  return AnsiString(static_cast<const char*>(stream.Memory()),
                    static_cast<std::size_t>(stream.Size()));
}

}  // namespace

void PublishGraphicsClasses() {
  PublishEnum<TFontStyle>({"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"});
  PublishEnum<TFontPitch>({"fpDefault", "fpVariable", "fpFixed"});
  {
    ClassBuilder<TFont> c("TFont");
    c.Base<TPersistent>();
    c.Property("Charset", &TFont::Charset, &TFont::SetCharset)
        .Default(DEFAULT_CHARSET)
        .Idents(CharsetIdents());
    c.Property("Color", &TFont::Color, &TFont::SetColor).Idents(ColorIdents());
    c.Property("Height", &TFont::Height, &TFont::SetHeight);
    c.Property("Name", &TFont::Name, &TFont::SetName).NoDefault();
    c.Property("Pitch", &TFont::Pitch, &TFont::SetPitch).Default(fpDefault);
    // Size is Height in points: read, never written.
    c.Property("Size", &TFont::Size, &TFont::SetSize).Stored(false);
    c.Property("Style", &TFont::Style, &TFont::SetStyle);
  }
  {
    // A picture takes the file image of any graphic format it knows; it is filled in place.
    ClassBuilder<TPicture> c("TPicture");
    c.Base<TPersistent>();
    c.Data(
        [](TPicture& picture, const AnsiString& bytes, std::string_view extension) {
          std::unique_ptr<TGraphic> graphic = GraphicFor(bytes, extension);
          LoadGraphic(*graphic, bytes);
          picture.SetGraphic(graphic.get());
        },
        [](TPicture& picture) { return SaveGraphic(picture.Graphic()); });
  }
  {
    ClassBuilder<TBitmap> c("TBitmap");
    c.Base<TPersistent>();
    c.Data([](TBitmap& bitmap, const AnsiString& bytes,
              std::string_view) { LoadGraphic(bitmap, bytes); },
           [](TBitmap& bitmap) { return SaveGraphic(&bitmap); });
  }
}

}  // namespace plat
