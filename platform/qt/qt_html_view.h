// Private to platform/: the page view's widget and state behind plat::PageView.
#pragma once

#include <QPointer>
#include <QRect>
#include <QTextBrowser>
#include <memory>
#include <optional>

#include "platform/html/page_view.h"
#include "platform/qt/qt_html_document.h"

namespace plat::qt {

class PageBrowser : public QTextBrowser {
 public:
  explicit PageBrowser(PageViewImpl* owner);
  void SetBorder(PageSettings::Border border);

 protected:
  void wheelEvent(QWheelEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  PageViewImpl* owner_;
  PageSettings::Border border_ = PageSettings::kBorderFocused;
  void ShowFrame();
};

class PageViewImpl {
 public:
  explicit PageViewImpl(PageView* facade);
  ~PageViewImpl();

  PageBrowser* Browser();
  // The browser when it has been made, else nullptr.
  PageBrowser* MadeBrowser() const { return browser_.data(); }
  // Sizes the browser, or keeps the size for the browser to be made.
  void SetGeometry(const QRect& geometry);
  PageDocument* Document() { return document_; }
  PageView* Facade() { return facade_; }

  void Apply(const PageSettings& settings);
  void Load(const AnsiString& page, const AnsiString& base);
  void LinkClicked(const QUrl& url);

  // A fresh document of the same page for printing, laid out on pages of the given size (in
  // layout units, 96 per inch).
  std::unique_ptr<PageDocument> PrintDocument(const QSizeF& page_size) const;

  PageSettings settings;
  AnsiString source;
  std::shared_ptr<const ConvertedPage> page;
  std::shared_ptr<ImageCache> cache;

 private:
  void Ensure();
  void ApplyGeometry();
  PageView* facade_;
  QPointer<PageBrowser> browser_;
  std::optional<QRect> geometry_;
  PageDocument* document_ = nullptr;
};

}  // namespace plat::qt
