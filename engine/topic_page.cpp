#include "engine/topic_page.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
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

// The first place of needle in hay from from on, npos when none (vectorised where it can).
std::size_t FindExact(std::string_view hay, std::string_view needle, std::size_t from);

void AppendRepeated(AnsiString& out, std::string_view piece, std::size_t times) {
  for (std::size_t i = 0; i < times; ++i) out += piece;
}

// Heading lines: a line that begins with ">" loses its leading ">" characters and is wrapped
// once for each of them.
void BuildHeadings(std::string_view text, AnsiString& out) {
  out.clear();
  out.reserve(text.size() + 256);
  std::size_t copied = 0;
  std::size_t q = FindExact(text, "\r\n>", 0);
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
    q = end < text.size() ? FindExact(text, "\r\n>", end) : npos;
  }
  out.append(text, copied, npos);
}

// A stretch of the page that this generation inserted (a section header and reference block):
// a title or the program folder inside it may hold a tag opener, which is not a tag.
struct Chunk {
  std::size_t start;
  std::size_t size;
  std::size_t end() const { return start + size; }
};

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

// One kind's tags, first to last, turned into reference blocks: in is the page so far with
// the chunks inserted before (sorted, apart), out the page with this kind's tags replaced and
// out_chunks every inserted stretch that is left. Each tag runs from its opener to the first
// "]" behind it, and the character behind that goes too; the page behind the tag is as it was,
// so the search goes on in in, and the whole pass reads in once. in is left empty when it
// holds no tag of the kind (out then takes its bytes).
void ReplaceTags(const MediaKind& kind, AnsiString& in, const std::vector<Chunk>& in_chunks,
                 const AnsiString& program_dir, AnsiString& out, std::vector<Chunk>& out_chunks,
                 std::vector<AnsiString>* media, std::size_t& refs, std::size_t& last_end) {
  out.clear();
  out_chunks.clear();
  const std::size_t n = in.size();
  const std::string_view opener = kind.opener;
  std::size_t copied = 0;      // in up to here is in out
  std::size_t next_chunk = 0;  // the first chunk of in not yet copied whole
  // Copies in[copied, to) into out with what is left of the chunks in it.
  auto copy_to = [&](std::size_t to) {
    while (next_chunk < in_chunks.size() && in_chunks[next_chunk].start < to) {
      const Chunk& c = in_chunks[next_chunk];
      const std::size_t a = std::max(c.start, copied), b = std::min(c.end(), to);
      if (a < b) out_chunks.push_back({out.size() + (a - copied), b - a});
      if (c.end() > to) break;
      ++next_chunk;
    }
    out.append(in, copied, to - copied);
    copied = to;
  };
  std::size_t search_chunk = 0;
  std::size_t bracket = 0;
  bool bracket_known = false;
  bool first = true;
  for (std::size_t from = 0;;) {
    // The next opener at or after from outside every chunk. An opener never runs into a chunk:
    // each begins with "<".
    std::size_t p = npos;
    while (from < n) {
      while (search_chunk < in_chunks.size() && in_chunks[search_chunk].end() <= from)
        ++search_chunk;
      const bool before_chunk = search_chunk < in_chunks.size();
      if (before_chunk && in_chunks[search_chunk].start <= from) {
        from = in_chunks[search_chunk].end();
        continue;
      }
      const std::size_t limit = before_chunk ? in_chunks[search_chunk].start : n;
      const std::size_t at = FindExact(std::string_view(in).substr(0, limit), opener, from);
      if (at != npos) {
        p = at;
        break;
      }
      if (!before_chunk) break;
      from = in_chunks[search_chunk].end();
    }
    if (p == npos) {
      if (!first) break;
      // No tag of this kind: the page stays as it is, and so do its chunks.
      out.swap(in);
      out_chunks = in_chunks;
      return;
    }

    // The first "]" at or after p: the last one found serves until p passes it.
    if (!bracket_known || (bracket != npos && bracket < p)) {
      bracket = in.find(']', p);
      bracket_known = true;
    }
    std::string_view inner;
    std::size_t end = p + 1;  // no "]" at all: only the "[" goes
    if (bracket != npos) {
      inner = std::string_view(in).substr(p + 1, bracket - p - 1);
      end = std::min(bracket + 2, n);
    }
    std::string_view file, title, comment;
    SplitFields(inner, file, title, comment);
    if (media != nullptr) {
      AnsiString& ref = media->emplace_back();
      ref.reserve(inner.size() + 2);
      ref.append(file).append("|").append(title).append("|").append(comment);
    }
    const AnsiString number = IntToStr(static_cast<long long>(refs++));

    if (first) out.reserve(in.size() + 1024);
    copy_to(p);
    const std::size_t chunk_start = out.size();
    if (first) out += kind.header;
    out += "<table><tr><td width=32><a href=\"ref:";
    out += number;
    out += "\"><img src=\"";
    out += program_dir;
    out += kind.icon_piece;
    out += number;
    out += "\">";
    out += title;
    out += "</a></td></table>";
    out_chunks.push_back({chunk_start, out.size() - chunk_start});
    last_end = out.size();
    // What the tag took of in, chunks included, is gone.
    copied = end;
    while (next_chunk < in_chunks.size() && in_chunks[next_chunk].end() <= end) ++next_chunk;
    from = end;
    first = false;
  }
  copy_to(n);
}

// The page of text into page; the references into media unless it is null. The stages' own
// buffers are kept from page to page (a search makes thousands of pages in a row).
void BuildPage(std::string_view text, const AnsiString& program_dir, AnsiString& page,
               std::vector<AnsiString>* media) {
  thread_local AnsiString headed, pictures;
  thread_local std::vector<Chunk> img_chunks, snd_chunks;
  BuildHeadings(text, headed);
  std::size_t last_end = npos, refs = 0;
  ReplaceTags(Kinds()[0], headed, {}, program_dir, pictures, img_chunks, media, refs, last_end);
  ReplaceTags(Kinds()[1], pictures, img_chunks, program_dir, page, snd_chunks, media, refs,
              last_end);
  // "<p>" behind the block of the last tag processed, the last edit of the page.
  if (last_end != npos) page.insert(last_end, kParagraph);
}

}  // namespace

void BuildTopicPage(std::string_view text, const AnsiString& program_dir, AnsiString& page,
                    std::vector<AnsiString>& media) {
  media.clear();
  BuildPage(text, program_dir, page, &media);
}

void BuildTopicPage(std::string_view text, const AnsiString& program_dir, AnsiString& page) {
  BuildPage(text, program_dir, page, nullptr);
}

namespace {

// For each upper-case character, the characters whose upper case it is.
struct CaseVariants {
  unsigned char bytes[256][4];
  int count[256];
};

const CaseVariants& Variants() {
  static const CaseVariants variants = [] {
    CaseVariants v{};
    const unsigned char* up = AnsiUpperTable();
    for (int b = 0; b < 256; ++b) {
      int& n = v.count[up[b]];
      if (n < 4) v.bytes[up[b]][n] = static_cast<unsigned char>(b);
      ++n;
    }
    return v;
  }();
  return variants;
}

// Where the scan must stop and look: "<", "+", ">" and every character whose upper case is the
// word's first character (with 32-byte vectors: only where the word's last one follows too).
// The stops are found eight at a time (or by 32 and 16 byte vectors).
constexpr int kProbes = 8;

#if defined(__x86_64__)
// From p on, the first 32-byte stretch [q, q + 32) that holds a stop, with the stops' mask
// (bit i for q + i); mask 0 and q + 32 > n when no whole stretch is left that holds one.
struct Stretch {
  std::size_t start;
  unsigned mask;
};

// The byte mask of the places in a that hold one of the four bytes broadcast in v.
__attribute__((target("avx2"))) inline __m256i AnyOf4(__m256i a, const __m256i* v) {
  return _mm256_or_si256(_mm256_or_si256(_mm256_cmpeq_epi8(a, v[0]), _mm256_cmpeq_epi8(a, v[1])),
                         _mm256_or_si256(_mm256_cmpeq_epi8(a, v[2]), _mm256_cmpeq_epi8(a, v[3])));
}

// Each of four bytes broadcast over a vector.
__attribute__((target("avx2"))) inline void Broadcast4(const unsigned char* bytes, __m256i* v) {
  for (int i = 0; i < 4; ++i) v[i] = _mm256_set1_epi8(static_cast<char>(bytes[i]));
}

// Stops in 32 bytes from p on: "<", "+", ">", and the places where a character whose upper
// case is the word's first and, k - 1 further on, one whose upper case is its last both stand
// (any other place cannot start an occurrence). first and last hold four bytes each.
__attribute__((target("avx2"))) Stretch FindStretchAvx2(const unsigned char* s, std::size_t p,
                                                        std::size_t n, std::size_t k,
                                                        const unsigned char* first,
                                                        const unsigned char* last) {
  const __m256i lt = _mm256_set1_epi8('<'), plus = _mm256_set1_epi8('+'),
                gt = _mm256_set1_epi8('>');
  __m256i f[4], l[4];
  Broadcast4(first, f);
  Broadcast4(last, l);
  while (p + k - 1 + 32 <= n) {
    const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + p));
    const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + p + k - 1));
    const __m256i stop =
        _mm256_or_si256(_mm256_or_si256(_mm256_cmpeq_epi8(a, lt), _mm256_cmpeq_epi8(a, plus)),
                        _mm256_cmpeq_epi8(a, gt));
    const __m256i ends = _mm256_and_si256(AnyOf4(a, f), AnyOf4(b, l));
    const unsigned mask = static_cast<unsigned>(_mm256_movemask_epi8(_mm256_or_si256(stop, ends)));
    if (mask != 0) return {p, mask};
    p += 32;
  }
  return {p, 0};
}

bool HasAvx2() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}

#endif

class WordScanner {
 public:
  WordScanner(std::string_view s, std::string_view w) : s_(s), w_(w) {
    const auto first = static_cast<unsigned char>(w_[0]);
    int count = 0;
    auto add = [&](unsigned char c) {
      for (int k = 0; k < count; ++k)
        if (probes_[k] == c) return;
      if (count < kProbes)
        probes_[count++] = c;
      else
        vector_ok_ = false;
    };
    add('<');
    add('+');
    add('>');
    const CaseVariants& variants = Variants();
    if (variants.count[first] > 4) vector_ok_ = false;
    for (int k = 0; k < variants.count[first] && k < 4; ++k) add(variants.bytes[first][k]);
    for (int k = count; k < kProbes; ++k) probes_[k] = probes_[0];
    // Both ends' variants, each padded with its own first one.
    const auto last = static_cast<unsigned char>(w_.back());
    if (variants.count[last] > 4) vector_ok_ = false;
    for (int k = 0; k < 4; ++k) {
      first_[k] = variants.bytes[first][k < variants.count[first] ? k : 0];
      last_[k] = variants.bytes[last][k < variants.count[last] ? k : 0];
    }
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
  bool IsStop(unsigned char c) const {
    return c == '<' || c == '+' || c == '>' || upper_[c] == static_cast<unsigned char>(w_[0]);
  }

  // The first position at or after p whose character makes the scan stop and look.
  std::size_t NextStop(std::size_t p) const {
    const std::size_t n = s_.size();
    const auto* s = reinterpret_cast<const unsigned char*>(s_.data());
    if (vector_ok_) {
#if defined(__x86_64__)
      if (HasAvx2()) {
        // The stretch last found is kept: the stops after p in it need no new look.
        for (;;) {
          if (p >= stretch_.start && p < stretch_.start + 32) {
            const unsigned rest = stretch_.mask >> (p - stretch_.start);
            if (rest != 0) return p + static_cast<std::size_t>(__builtin_ctz(rest));
            p = stretch_.start + 32;
          }
          if (p + w_.size() - 1 + 32 > n) break;
          stretch_ = FindStretchAvx2(s, p, n, w_.size(), first_, last_);
          p = stretch_.start;  // nothing to stop at before it
          if (stretch_.mask == 0) {
            stretch_ = {npos, 0};  // the short rest was not looked at
            break;
          }
        }
      }
#endif
#if defined(__SSE2__)
      while (p + 16 <= n) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + p));
        __m128i hit = _mm_setzero_si128();
        for (int k = 0; k < kProbes; ++k)
          hit = _mm_or_si128(hit,
                             _mm_cmpeq_epi8(chunk, _mm_set1_epi8(static_cast<char>(probes_[k]))));
        const int mask = _mm_movemask_epi8(hit);
        if (mask != 0)
          return p + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(mask)));
        p += 16;
      }
#endif
    }
    while (p < n && !IsStop(s[p])) ++p;
    return p;
  }

  // Just behind the first c at or after p; the end when there is none.
  std::size_t After(std::size_t p, char c) const {
    // Tags are short: look at a few characters before handing the rest to memchr.
    const std::size_t near = std::min(s_.size(), p + 24);
    for (std::size_t i = p; i < near; ++i)
      if (s_[i] == c) return i + 1;
    p = near;
    if (p >= s_.size()) return s_.size();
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
  const unsigned char* upper_ = AnsiUpperTable();
  unsigned char probes_[kProbes];
  unsigned char first_[4];
  unsigned char last_[4];
  bool vector_ok_ = true;
#if defined(__x86_64__)
  mutable Stretch stretch_{npos, 0};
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

namespace {

#if defined(__x86_64__)
// Bit i: the first character of a needle of length k at s[i] and its last at s[i + k - 1].
__attribute__((target("avx2"))) inline unsigned PairMask(const char* s, std::size_t k,
                                                         __m256i first, __m256i last) {
  const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s));
  const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + k - 1));
  return static_cast<unsigned>(_mm256_movemask_epi8(
      _mm256_and_si256(_mm256_cmpeq_epi8(a, first), _mm256_cmpeq_epi8(b, last))));
}

// The first place of needle (two characters or more) in hay from from on, npos when none:
// places where both its first and its last character stand are looked at 64 at a time, and
// the scan goes on at that pace after a place that does not match.
__attribute__((target("avx2"))) std::size_t SearchAvx2(std::string_view hay,
                                                       std::string_view needle, std::size_t from) {
  const std::size_t k = needle.size();
  const __m256i first = _mm256_set1_epi8(needle[0]);
  const __m256i last = _mm256_set1_epi8(needle[k - 1]);
  const char* s = hay.data();
  const char* rest = needle.data() + 1;
  std::size_t p = from;
  for (; p + k - 1 + 64 <= hay.size(); p += 64) {
    std::uint64_t mask =
        PairMask(s + p, k, first, last) | std::uint64_t{PairMask(s + p + 32, k, first, last)} << 32;
    for (; mask != 0; mask &= mask - 1) {
      const std::size_t at = p + static_cast<std::size_t>(__builtin_ctzll(mask));
      if (std::memcmp(s + at + 1, rest, k - 2) == 0) return at;
    }
  }
  for (; p + k - 1 + 32 <= hay.size(); p += 32) {
    for (unsigned mask = PairMask(s + p, k, first, last); mask != 0; mask &= mask - 1) {
      const std::size_t at = p + static_cast<std::size_t>(__builtin_ctz(mask));
      if (std::memcmp(s + at + 1, rest, k - 2) == 0) return at;
    }
  }
  for (; p + k <= hay.size(); ++p)
    if (s[p] == needle[0] && std::memcmp(s + p, needle.data(), k) == 0) return p;
  return npos;
}
#endif

std::size_t FindExact(std::string_view hay, std::string_view needle, std::size_t from) {
#if defined(__x86_64__)
  if (needle.size() >= 2 && HasAvx2()) return SearchAvx2(hay, needle, from);
#endif
  if (from >= hay.size()) return npos;
  const void* at = ::memmem(hay.data() + from, hay.size() - from, needle.data(), needle.size());
  return at == nullptr ? npos : static_cast<std::size_t>(static_cast<const char*>(at) - hay.data());
}

}  // namespace

void VisibleText::Build(std::string_view page) {
  upper_.clear();
  runs_.clear();
  const unsigned char* up = AnsiUpperTable();
  const std::size_t n = page.size();
  upper_.reserve(n + n / 16);
  auto close = [&](std::size_t from, std::size_t to) {
    if (to <= from) return;
    runs_.push_back({upper_.size(), from});
    const std::size_t at = upper_.size();
    upper_.resize(at + (to - from) + 1);
    char* out = upper_.data() + at;
    for (std::size_t i = from; i < to; ++i)
      *out++ = static_cast<char>(up[static_cast<unsigned char>(page[i])]);
    *out = '<';
  };
  auto after = [&](std::size_t p, char c) {
    std::size_t at = page.find(c, p);
    return at == npos ? n : at + 1;
  };
  std::size_t start = 0, p = 0;
  while (p < n) {
    const char c = page[p];
    if (c == '<') {
      close(start, p);
      start = p = after(p, '>');
    } else if (c == '+' || (c == '>' && p + 2 < n && page[p + 1] == '>' && page[p + 2] == '>')) {
      close(start, p);
      p = after(p, '\r');
      if (p < n) p = after(p - 1, '\n');
      start = p;
    } else {
      ++p;
    }
  }
  close(start, n);
}

bool VisibleText::Serves(std::string_view upper_word) {
  // A plain loop: find_first_of looks each character up in the set with a call of its own.
  for (char c : upper_word)
    if (c == '<' || c == '+' || c == '>') return false;
  return !upper_word.empty();
}

bool VisibleText::Holds(std::string_view upper_word) const {
  return FindExact(upper_, upper_word, 0) != npos;
}

AnsiString VisibleText::Highlight(std::string_view page, std::string_view upper_word) const {
  AnsiString out;
  out.reserve(page.size() + page.size() / 8 + 64);
  std::size_t copied = 0, from = 0, run = 0;
  for (std::size_t v; (v = FindExact(upper_, upper_word, from)) != npos;) {
    while (run + 1 < runs_.size() && runs_[run + 1].visible <= v) ++run;
    const std::size_t at = runs_[run].page + (v - runs_[run].visible);
    out.append(page, copied, at - copied);
    out += kHighlightOpen;
    out.append(page, at, upper_word.size());
    out += kBoldClose;
    copied = at + upper_word.size();
    from = v + upper_word.size();
  }
  out.append(page, copied, npos);
  return out;
}

UpperFinder::UpperFinder(std::string_view upper_word) : w_(upper_word), upper_(AnsiUpperTable()) {
  if (w_.empty()) return;
  const CaseVariants& variants = Variants();
  const auto first = static_cast<unsigned char>(w_.front());
  const auto last = static_cast<unsigned char>(w_.back());
  vector_ok_ = variants.count[first] <= 4 && variants.count[last] <= 4;
  for (int k = 0; k < 4; ++k) {
    first_[k] = variants.bytes[first][k < variants.count[first] ? k : 0];
    last_[k] = variants.bytes[last][k < variants.count[last] ? k : 0];
  }
}

bool UpperFinder::Matches(const unsigned char* s) const {
  for (std::size_t i = 0; i < w_.size(); ++i)
    if (upper_[s[i]] != static_cast<unsigned char>(w_[i])) return false;
  return true;
}

#if defined(__x86_64__)
__attribute__((target("avx2"))) bool UpperFinder::InAvx2(const unsigned char* s,
                                                         std::size_t n) const {
  const std::size_t k = w_.size();
  __m256i f[4], l[4];
  Broadcast4(first_, f);
  Broadcast4(last_, l);
  std::size_t p = 0;
  for (; p + k - 1 + 32 <= n; p += 32) {
    const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + p));
    const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + p + k - 1));
    const __m256i ends = _mm256_and_si256(AnyOf4(a, f), AnyOf4(b, l));
    for (auto mask = static_cast<unsigned>(_mm256_movemask_epi8(ends)); mask != 0; mask &= mask - 1)
      if (Matches(s + p + static_cast<unsigned>(__builtin_ctz(mask)))) return true;
  }
  return InTail(s, p, n);
}
#endif

bool UpperFinder::InTail(const unsigned char* s, std::size_t p, std::size_t n) const {
  const auto w0 = static_cast<unsigned char>(w_[0]);
  for (const std::size_t k = w_.size(); p + k <= n; ++p)
    if (upper_[s[p]] == w0 && Matches(s + p)) return true;
  return false;
}

bool UpperFinder::In(std::string_view text) const {
  const std::size_t k = w_.size(), n = text.size();
  if (k == 0 || n < k) return false;
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
#if defined(__x86_64__)
  if (vector_ok_ && HasAvx2()) return InAvx2(s, n);
#endif
  return InTail(s, 0, n);
}

}  // namespace ormeca
