#include "engine/topic_page.h"

#include <array>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace ormeca {

namespace {

constexpr std::size_t npos = std::string_view::npos;

struct MediaKind {
  std::string_view opener;
  AnsiString header;
  std::string_view icon_piece;
};

const std::array<MediaKind, 2>& Kinds() {
  static const std::array<MediaKind, 2> kinds = {
      MediaKind{"[img:",
                "<table width=\"100%\" bgcolor=\"#F0F0F0\"><tr><td><b>Imagens de Referência</b>"
                "</td></tr></table>"_ansi,
                "dados\\img.bmp\" border=\"0\"></a></td><td><a href=\"ref:"},
      MediaKind{"[snd:",
                "<table width=\"100%\" bgcolor=\"#F0F0F0\"><tr><td><b>Sons de Referência</b>"
                "</td></tr></table>"_ansi,
                "dados\\snd.bmp\" border=\"0\"></a></td><td><a href=\"ref:"},
  };
  return kinds;
}

void AppendRepeated(AnsiString& out, std::string_view piece, std::size_t times) {
  for (std::size_t i = 0; i < times; ++i) out += piece;
}

// Heading lines: a line that begins with ">" loses its leading ">" characters and is wrapped
// once for each of them.
void BuildHeadings(std::string_view text, AnsiString& out) {
  out.clear();
  out.reserve(text.size() + 256);
  std::size_t copied = 0;
  std::size_t q = text.find("\r\n>");
  while (q != npos) {
    std::size_t line = q + 2;
    std::size_t marks = 0;
    while (line < text.size() && text[line] == '>') ++line, ++marks;
    out.append(text, copied, q - copied);
    AppendRepeated(out, kHeadingOpen, marks);
    out += "\r\n";
    std::size_t end = text.find("\r\n", line);
    if (end == npos) end = text.size();
    out.append(text, line, end - line);
    AppendRepeated(out, kBoldClose, marks);
    copied = end;
    q = end < text.size() ? text.find("\r\n>", end) : npos;
  }
  out.append(text, copied, npos);
}

struct Chunk {
  std::size_t start;
  std::size_t size;
};

// Keeps the chunk list in step with an edit that replaced removed characters at pos by added
// ones: chunks behind it move, chunks that lost characters keep what is left of them.
void EditChunks(std::vector<Chunk>& chunks, std::size_t pos, std::size_t removed,
                std::size_t added) {
  std::vector<Chunk> kept;
  for (const Chunk& c : chunks) {
    std::size_t a = c.start, b = c.start + c.size, cut = pos + removed;
    if (b <= pos) {
      kept.push_back(c);
    } else if (a >= cut) {
      kept.push_back({a - removed + added, c.size});
    } else if (a < pos) {
      kept.push_back({a, pos - a});
    } else if (b > cut) {
      kept.push_back({pos + added, b - cut});
    }
  }
  chunks = std::move(kept);
}

// The first tag opener at or after from that is not inside text this generation inserted (a
// title or the program folder may hold an opener; taking it for a tag would never end).
std::size_t NextOpener(const AnsiString& page, std::string_view opener, std::size_t from,
                       const std::vector<Chunk>& chunks) {
  for (;;) {
    std::size_t p = page.find(opener, from);
    if (p == npos) return npos;
    bool inside = false;
    for (const Chunk& c : chunks) {
      if (p >= c.start && p < c.start + c.size) {
        from = c.start + c.size;
        inside = true;
        break;
      }
    }
    if (!inside) return p;
  }
}

void SplitFields(std::string_view inner, std::string_view& file, std::string_view& title,
                 std::string_view& comment) {
  // A missing "|" counts as standing at the end, so a short tag keeps what it has.
  std::size_t bar1 = inner.find('|');
  file = inner.substr(0, bar1);
  title = comment = {};
  if (bar1 == npos) return;
  std::string_view rest = inner.substr(bar1 + 1);
  std::size_t bar2 = rest.find('|');
  title = rest.substr(0, bar2);
  if (bar2 != npos) comment = rest.substr(bar2 + 1);
}

}  // namespace

void BuildTopicPage(std::string_view text, const AnsiString& program_dir, AnsiString& page,
                    std::vector<AnsiString>& media) {
  media.clear();
  BuildHeadings(text, page);

  std::vector<Chunk> chunks;
  std::size_t last_end = npos;
  AnsiString chunk;
  for (const MediaKind& kind : Kinds()) {
    bool first = true;
    std::size_t from = 0;
    for (std::size_t p; (p = NextOpener(page, kind.opener, from, chunks)) != npos;) {
      std::size_t q = page.find(']', p);
      std::string_view inner;
      std::size_t removed = 1;  // no "]" at all: only the "[" goes
      if (q != npos) {
        inner = std::string_view(page).substr(p + 1, q - p - 1);
        removed = std::min(q - p + 2, page.size() - p);
      }
      std::string_view file, title, comment;
      SplitFields(inner, file, title, comment);
      AnsiString ref;
      ref.reserve(inner.size() + 2);
      ref.append(file).append("|").append(title).append("|").append(comment);
      AnsiString n = IntToStr(static_cast<long long>(media.size()));
      media.push_back(std::move(ref));

      chunk.clear();
      if (first) chunk += kind.header;
      chunk += "<table><tr><td width=32><a href=\"ref:";
      chunk += n;
      chunk += "\"><img src=\"";
      chunk += program_dir;
      chunk += kind.icon_piece;
      chunk += n;
      chunk += "\">";
      chunk += title;
      chunk += "</a></td></table>";

      page.replace(p, removed, chunk);
      EditChunks(chunks, p, removed, chunk.size());
      chunks.push_back({p, chunk.size()});
      from = p + chunk.size();
      last_end = from;
      first = false;
    }
  }
  // "<p>" behind the block of the last tag processed, the last edit of the page.
  if (last_end != npos) page.insert(last_end, kParagraph);
}

namespace {

// AnsiUpperChar as a table, made once.
const unsigned char* UpperTable() {
  static const auto table = [] {
    std::array<unsigned char, 256> t{};
    for (int b = 0; b < 256; ++b)
      t[static_cast<std::size_t>(b)] =
          static_cast<unsigned char>(AnsiUpperChar(static_cast<char>(b)));
    return t;
  }();
  return table.data();
}

class WordScanner {
 public:
  WordScanner(std::string_view s, std::string_view w) : s_(s), w_(w) {
    const auto first = static_cast<unsigned char>(w_[0]);
    for (int b = 0; b < 256; ++b) {
      stop_[b] = upper_[b] == first;
      if (stop_[b] && stops_ < kMaxStops)
        stop_bytes_[stops_++] = static_cast<unsigned char>(b);
      else if (stop_[b])
        vector_ok_ = false;
    }
    for (unsigned char c : {'<', '+', '>'}) {
      if (!stop_[c]) {
        if (stops_ < kMaxStops)
          stop_bytes_[stops_++] = c;
        else
          vector_ok_ = false;
      }
      stop_[c] = true;
    }
#if defined(__SSE2__)
    for (int k = 0; k < stops_; ++k) probe_[k] = _mm_set1_epi8(static_cast<char>(stop_bytes_[k]));
#endif
  }

  // The next occurrence at or after p, moving p by the scan's rules; npos when none is left.
  std::size_t Next(std::size_t& p) const {
    const std::size_t n = s_.size();
    const auto* s = reinterpret_cast<const unsigned char*>(s_.data());
    while (p < n) {
      p = NextStop(p);
      if (p >= n) break;
      const unsigned char c = s[p];
      if (c == '<') {
        p = After(p, '>');
        continue;
      }
      if (c == '+' || (c == '>' && p + 2 < n && s[p + 1] == '>' && s[p + 2] == '>')) {
        p = After(p, '\r');
        if (p < n) p = After(p - 1, '\n');
        continue;
      }
      if (upper_[c] == static_cast<unsigned char>(w_[0]) && Matches(p)) return p;
      ++p;
    }
    return npos;
  }

 private:
  static constexpr int kMaxStops = 6;

  // The first position at or after p whose character makes the scan stop and look.
  std::size_t NextStop(std::size_t p) const {
    const std::size_t n = s_.size();
    const auto* s = reinterpret_cast<const unsigned char*>(s_.data());
#if defined(__SSE2__)
    if (vector_ok_) {
      while (p + 16 <= n) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + p));
        __m128i hit = _mm_cmpeq_epi8(chunk, probe_[0]);
        for (int k = 1; k < stops_; ++k) hit = _mm_or_si128(hit, _mm_cmpeq_epi8(chunk, probe_[k]));
        const int mask = _mm_movemask_epi8(hit);
        if (mask != 0)
          return p + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(mask)));
        p += 16;
      }
    }
#endif
    while (p < n && !stop_[s[p]]) ++p;
    return p;
  }

  // Just behind the first c at or after p; the end when there is none.
  std::size_t After(std::size_t p, char c) const {
    const void* at = std::memchr(s_.data() + p, c, s_.size() - p);
    if (at == nullptr) return s_.size();
    return static_cast<std::size_t>(static_cast<const char*>(at) - s_.data()) + 1;
  }

  bool Matches(std::size_t p) const {
    if (s_.size() - p < w_.size()) return false;
    const auto* s = reinterpret_cast<const unsigned char*>(s_.data()) + p;
    for (std::size_t i = 0; i < w_.size(); ++i)
      if (upper_[s[i]] != static_cast<unsigned char>(w_[i])) return false;
    return true;
  }

  std::string_view s_;
  std::string_view w_;
  const unsigned char* upper_ = UpperTable();
  bool stop_[256];
  unsigned char stop_bytes_[kMaxStops];
  int stops_ = 0;
  bool vector_ok_ = true;
#if defined(__SSE2__)
  __m128i probe_[kMaxStops];
#endif
};

}  // namespace

bool PageHoldsWord(std::string_view page, std::string_view upper_word) {
  if (upper_word.empty()) return false;
  std::size_t p = 0;
  return WordScanner(page, upper_word).Next(p) != npos;
}

AnsiString HighlightWord(std::string_view page, std::string_view upper_word) {
  if (upper_word.empty()) return AnsiString(page);
  WordScanner scan(page, upper_word);
  AnsiString out;
  out.reserve(page.size() + page.size() / 8 + 64);
  std::size_t copied = 0, p = 0;
  for (std::size_t at; (at = scan.Next(p)) != npos;) {
    out.append(page, copied, at - copied);
    out += kHighlightOpen;
    out.append(page, at, upper_word.size());
    out += kBoldClose;
    copied = p = at + upper_word.size();
  }
  out.append(page, copied, npos);
  return out;
}

}  // namespace ormeca
