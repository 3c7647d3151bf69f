#include "platform/qt/qt_html_document.h"

#include <QFileInfo>
#include <QFont>
#include <QTextFrame>
#include <QUrl>
#include <QVariant>

#include "platform/qt/qt_html_images.h"

namespace plat::qt {

namespace {

char Lower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f';
}

// One attribute of a tag: offsets into the tag's text. value_begin..value_end covers the value
// with its quotes, when it has any.
struct Attribute {
  std::string name;  // lower case
  std::size_t value_begin = 0, value_end = 0;
  std::string value;  // without quotes
};

struct Tag {
  std::string name;  // lower case, without "/"
  bool closing = false;
  std::vector<Attribute> attributes;
};

// Parses "<name attr=value ...>" (text holds the whole tag, '<' through '>').
Tag ParseTag(const std::string& text) {
  Tag tag;
  std::size_t i = 1, n = text.size() - 1;  // text[n] == '>'
  if (i < n && text[i] == '/') {
    tag.closing = true;
    ++i;
  }
  while (i < n && !IsSpace(text[i]) && text[i] != '/' && text[i] != '>')
    tag.name += Lower(text[i++]);
  while (i < n) {
    while (i < n && (IsSpace(text[i]) || text[i] == '/')) ++i;
    Attribute a;
    while (i < n && !IsSpace(text[i]) && text[i] != '=' && text[i] != '>')
      a.name += Lower(text[i++]);
    if (a.name.empty()) break;
    std::size_t j = i;
    while (j < n && IsSpace(text[j])) ++j;
    if (j < n && text[j] == '=') {
      ++j;
      while (j < n && IsSpace(text[j])) ++j;
      a.value_begin = j;
      if (j < n && (text[j] == '"' || text[j] == '\'')) {
        char q = text[j];
        std::size_t close = text.find(q, j + 1);
        if (close == std::string::npos || close > n) close = n;
        a.value = text.substr(j + 1, close - j - 1);
        j = close < n ? close + 1 : n;
      } else {
        std::size_t k = j;
        while (k < n && !IsSpace(text[k]) && text[k] != '>') ++k;
        a.value = text.substr(j, k - j);
        j = k;
      }
      a.value_end = j;
      i = j;
    } else {
      a.value_begin = a.value_end = i;
    }
    tag.attributes.push_back(std::move(a));
  }
  return tag;
}

const Attribute* Find(const Tag& tag, const char* name) {
  for (const Attribute& a : tag.attributes)
    if (a.name == name) return &a;
  return nullptr;
}

// The tag text with one attribute's value replaced by a quoted key.
std::string WithValue(const std::string& text, const Attribute& a, const std::string& key) {
  return text.substr(0, a.value_begin) + "\"" + key + "\"" + text.substr(a.value_end);
}

std::string DecodeEntities(const std::string& s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '&') {
      std::size_t semi = s.find(';', i);
      if (semi != std::string::npos && semi - i <= 8) {
        std::string name = s.substr(i + 1, semi - i - 1);
        int code = -1;
        if (name == "amp")
          code = '&';
        else if (name == "lt")
          code = '<';
        else if (name == "gt")
          code = '>';
        else if (name == "quot")
          code = '"';
        else if (name.size() > 1 && name[0] == '#' &&
                 name.find_first_not_of("0123456789", 1) == std::string::npos)
          code = StrToIntDef(name.substr(1), -1);  // decimal only: no "$", "0x", sign or blank
        if (code > 0 && code < 256) {
          out += static_cast<char>(code);
          i = semi;
          continue;
        }
      }
    }
    out += s[i];
  }
  return out;
}

// A local path for an image source, or "" when it is not a local file name (an address with a
// scheme such as http: is never fetched).
QString ImagePath(const std::string& src, const AnsiString& base) {
  std::string s = DecodeEntities(src);
  for (char& c : s)
    if (c == '\\') c = '/';
  if (s.empty()) return {};
  if (s.rfind("file:", 0) == 0) {
    // file:///path and file:/path
    QUrl url(QString::fromStdString(AnsiToUtf8(s)));
    return url.isLocalFile() ? url.toLocalFile() : QString();
  }
  // A scheme is letters followed by ':' before any '/'. A one-letter one is a drive and has no
  // meaning here either.
  std::size_t colon = s.find(':');
  if (colon != std::string::npos && s.find('/') > colon) return {};
  QString path = QString::fromStdString(AnsiToUtf8(s));
  if (!path.startsWith('/') && !base.empty()) {
    std::string b = base;
    for (char& c : b)
      if (c == '\\') c = '/';
    QFileInfo info(QString::fromStdString(AnsiToUtf8(b)));
    QString folder = info.isDir() || b.back() == '/' ? info.filePath() : info.path();
    path = folder + "/" + path;
  }
  return path;
}

bool EndsAutoList(const Tag& tag) {
  static const char* const kBlocks[] = {
      "p",          "table",  "tr",   "td",   "th", "ul", "ol", "dl", "hr", "div", "pre",
      "blockquote", "center", "body", "html", "h1", "h2", "h3", "h4", "h5", "h6"};
  for (const char* b : kBlocks)
    if (tag.name == b) return true;
  return false;
}

}  // namespace

ConvertedPage ConvertPage(const AnsiString& page, const AnsiString& base) {
  ConvertedPage out;
  std::string html;
  html.reserve(page.size() + page.size() / 8);
  int list_depth = 0;      // ul/ol opened by the page itself
  bool auto_list = false;  // a list we opened around a lone li
  std::size_t pos = 0, n = page.size();
  while (pos < n) {
    std::size_t lt = page.find('<', pos);
    if (lt == std::string::npos) {
      html.append(page, pos, n - pos);
      break;
    }
    html.append(page, pos, lt - pos);
    if (page.compare(lt, 4, "<!--") == 0) {
      std::size_t end = page.find("-->", lt + 4);
      end = end == std::string::npos ? n : end + 3;
      html.append(page, lt, end - lt);
      pos = end;
      continue;
    }
    // The tag's end, with '>' inside quoted values skipped.
    std::size_t gt = lt + 1;
    char quote = 0;
    for (; gt < n; ++gt) {
      char c = page[gt];
      if (quote) {
        if (c == quote) quote = 0;
      } else if (c == '"' || c == '\'') {
        // Only a quote that opens a value counts (name="...").
        if (gt > 0 && (page[gt - 1] == '=' || IsSpace(page[gt - 1]))) quote = c;
      } else if (c == '>') {
        break;
      }
    }
    if (gt >= n) {
      html.append(page, lt, n - lt);
      break;
    }
    std::string text = page.substr(lt, gt - lt + 1);
    pos = gt + 1;
    Tag tag = ParseTag(text);
    if (tag.name.empty()) {
      html += text;
      continue;
    }
    if (auto_list && EndsAutoList(tag)) {
      html += "</ul>";
      auto_list = false;
    }
    if (!tag.closing && tag.name == "img") {
      if (const Attribute* src = Find(tag, "src")) {
        out.image_paths.push_back(ImagePath(src->value, base));
        text = WithValue(text, *src, "qimg:" + std::to_string(out.image_paths.size() - 1));
      }
    } else if (!tag.closing && tag.name == "a") {
      if (const Attribute* href = Find(tag, "href")) {
        out.links.push_back(href->value);
        text = WithValue(text, *href, "qlink:" + std::to_string(out.links.size() - 1));
      }
    } else if (tag.name == "ul" || tag.name == "ol") {
      list_depth = tag.closing ? std::max(0, list_depth - 1) : list_depth + 1;
    } else if (!tag.closing && tag.name == "li" && list_depth == 0) {
      // Each lone item gets its own list: Qt may close ours at the end of an enclosing inline
      // element, so one list for several items would leave the later ones bare.
      if (auto_list) html += "</ul>";
      html += "<ul>";
      auto_list = true;
    }
    html += text;
  }
  if (auto_list) html += "</ul>";
  std::u16string wide = AnsiToUtf16(html);
  out.html = QString::fromStdU16String(wide);
  return out;
}

const QImage& ImageCache::Get(const QString& path) {
  static const QImage none;
  if (path.isEmpty()) return none;  // not a local file: nothing is read
  auto it = images_.find(path);
  if (it != images_.end()) return *it;
  ++loads_;
  return *images_.insert(path, LoadPageImage(path));
}

PageDocument::PageDocument(std::shared_ptr<const ConvertedPage> page,
                           std::shared_ptr<ImageCache> cache, QObject* parent)
    : QTextDocument(parent), page_(std::move(page)), cache_(std::move(cache)) {}

std::optional<AnsiString> PageDocument::LinkFor(const QString& key) const {
  if (!key.startsWith(QLatin1String("qlink:"))) return std::nullopt;
  bool ok = false;
  int index = key.mid(6).toInt(&ok);
  if (!ok || index < 0 || index >= static_cast<int>(page_->links.size())) return std::nullopt;
  return page_->links[static_cast<std::size_t>(index)];
}

QVariant PageDocument::loadResource(int type, const QUrl& name) {
  // Only images the page named; nothing else (style sheets, addresses) is ever read.
  if (type != QTextDocument::ImageResource) return QVariant();
  const QString key = name.toString();
  QImage image;
  if (key.startsWith(QLatin1String("qimg:"))) {
    bool ok = false;
    int index = key.mid(5).toInt(&ok);
    if (ok && index >= 0 && index < static_cast<int>(page_->image_paths.size()))
      image = cache_->Get(page_->image_paths[static_cast<std::size_t>(index)]);
  }
  if (image.isNull()) {
    // A valid, empty answer: with none, Qt would try to open the name as a file itself and ask
    // again at every layout.
    QImage blank(1, 1, QImage::Format_ARGB32);
    blank.fill(Qt::transparent);
    return blank;
  }
  return image;
}

QString FamilyFor(const AnsiString& face) {
  struct Map {
    const char* face;
    const char* family;
  };
  static const Map kMap[] = {{"TIMES NEW ROMAN", "Liberation Serif"},
                             {"COURIER NEW", "Liberation Mono"},
                             {"ARIAL", "Liberation Sans"},
                             {"MS SANS SERIF", "Liberation Sans"}};
  AnsiString upper = AnsiUpperCase(face);
  for (const Map& m : kMap)
    if (upper == m.face) return QString::fromLatin1(m.family);
  return QString::fromStdString(AnsiToUtf8(face));
}

void ApplyStyle(QTextDocument& doc, const PageStyle& style) {
  static const bool substituted = [] {
    // Faces that pages name in <font face>: give them metric-compatible families.
    QFont::insertSubstitution("Times New Roman", "Liberation Serif");
    QFont::insertSubstitution("Courier New", "Liberation Mono");
    QFont::insertSubstitution("Arial", "Liberation Sans");
    return true;
  }();
  (void)substituted;
  QFont font(FamilyFor(style.font_name));
  font.setPointSize(style.font_size > 0 ? style.font_size : 12);
  doc.setDefaultFont(font);
  doc.setDefaultStyleSheet(
      QString("pre, tt, code { font-family: \"%1\"; }").arg(FamilyFor(style.pre_font_name)));
}

}  // namespace plat::qt
