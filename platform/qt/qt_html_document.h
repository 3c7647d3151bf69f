// Private to platform/: a Windows-1252 page turned into a Qt rich-text document.
//
// The page is rewritten once before Qt parses it: every img src and every a href is replaced
// by a key of ours, so that
//  - the document loads only the files that the page names as images, through our own loader,
//    local files only, with "\" taken as a folder separator;
//  - a link click reports the link text exactly as the page wrote it (Qt would lower-case a
//    scheme and re-encode the rest);
//  - a list item outside any list gets a list around it, so that it shows its bullet.
#pragma once

#include <QHash>
#include <QImage>
#include <QString>
#include <QTextDocument>
#include <memory>
#include <optional>
#include <vector>

#include "platform/base/ansi_string.h"

namespace plat::qt {

struct ConvertedPage {
  QString html;
  std::vector<QString> image_paths;  // key "qimg:N" names image_paths[N] ("" = not loadable)
  std::vector<AnsiString> links;     // key "qlink:N" stands for links[N] as written
};

// base: folder (or file) against which relative image paths are resolved; may be empty.
ConvertedPage ConvertPage(const AnsiString& page, const AnsiString& base);

// Decoded images by path, failures included (layout asks again and again for a missing one).
class ImageCache {
 public:
  // Null image on failure.
  const QImage& Get(const QString& path);
  int LoadCount() const { return loads_; }

 private:
  QHash<QString, QImage> images_;
  int loads_ = 0;
};

// The document of a page. It answers its own resource requests, so a document made for printing
// shows the same images as the one on screen.
class PageDocument : public QTextDocument {
 public:
  PageDocument(std::shared_ptr<const ConvertedPage> page, std::shared_ptr<ImageCache> cache,
               QObject* parent = nullptr);

  const ConvertedPage& Page() const { return *page_; }
  // The link text for a "qlink:N" key, or nullopt for anything else.
  std::optional<AnsiString> LinkFor(const QString& key) const;

 protected:
  QVariant loadResource(int type, const QUrl& name) override;

 private:
  std::shared_ptr<const ConvertedPage> page_;
  std::shared_ptr<ImageCache> cache_;
};

// The look that the view's settings give a document.
struct PageStyle {
  AnsiString font_name = "Times New Roman";
  AnsiString pre_font_name = "Courier New";
  int font_size = 12;              // points
  unsigned background = 0xFFFFFF;  // 0xRRGGBB
};
void ApplyStyle(QTextDocument& doc, const PageStyle& style);

// Font family for a classic face name (the faces that pages use map to metric-compatible ones).
QString FamilyFor(const AnsiString& face);

}  // namespace plat::qt
