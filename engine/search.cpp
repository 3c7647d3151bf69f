#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "engine/ormeca_engine.h"
#include "engine/search_filter.h"
#include "engine/topic_page.h"

namespace {

// The first place of piece in data[from, to), npos when none: the candidates for its first
// byte are few and close, so each is compared in turn.
std::size_t FindNear(std::string_view data, std::size_t from, std::size_t to,
                     std::string_view piece) {
  const char* base = data.data();
  while (from + piece.size() <= to) {
    const void* hit = std::memchr(base + from, piece[0], to - piece.size() + 1 - from);
    if (hit == nullptr) break;
    from = static_cast<std::size_t>(static_cast<const char*>(hit) - base);
    if (std::memcmp(base + from, piece.data(), piece.size()) == 0) return from;
    ++from;
  }
  return AnsiString::npos;
}

}  // namespace

void TDiradezi::IndexPages() {
  pages_dir_ = ProgramDir;
  indexed_ = true;
  page_texts_.clear();
  page_of_entry_.assign(complete_.size(), -1);
  // Entries whose keys lead to the same text (the same key twice, say) share a page.
  std::unordered_map<const char*, int> page_of_text;
  for (std::size_t i = 0; i < complete_.size(); ++i) {
    std::string_view text;
    if (complete_levels_[i] < 1 || !text_.Find(complete_[i], text)) continue;
    auto [it, added] = page_of_text.emplace(text.data(), static_cast<int>(page_texts_.size()));
    if (added) page_texts_.push_back(text);
    page_of_entry_[i] = it->second;
  }
  grams_.Reset(page_texts_.size());
  // Indexing a page costs about its text's length. The texts of a well-formed file hardly
  // overlap; where they do (a file without CR LF line breaks runs every text to its end), the
  // pages past a few times the file's size are left unknown: each search makes and scans them.
  std::size_t budget = 4 * FData.size() + (std::size_t{16} << 10);
  stretches_.clear();
  first_stretch_.assign(1, 0);
  page_indexed_.assign(page_texts_.size(), false);
  literals_.clear();
  // Places must fit 31 bits: past that, pages keep no stretches and are made at each search.
  bool keep_stretches = FData.size() < kLiteral;
  std::unordered_map<AnsiString, std::uint32_t> literal_at;
  AnsiString html;
  ormeca::VisibleText visible;
  for (std::size_t pg = 0; pg < page_texts_.size(); ++pg) {
    const std::string_view text = page_texts_[pg];
    if (text.size() > budget) {
      grams_.AddUnknownPage(pg);
      first_stretch_.push_back(static_cast<std::uint32_t>(stretches_.size()));
      continue;
    }
    budget -= text.size();
    ormeca::BuildTopicPage(text, ProgramDir, html);
    visible.Build(html);
    grams_.AddPage(pg, visible.Stretches());
    if (keep_stretches) {
      page_indexed_[pg] = true;
      // Most stretches are copied from the text in order: their bytes stand a little ahead of
      // the last one found. The others (headings without their ">", section headers) are kept.
      std::size_t cursor = static_cast<std::size_t>(text.data() - FData.data());
      const std::size_t text_end = cursor + text.size();
      for (std::size_t i = 0; i < visible.StretchCount(); ++i) {
        const auto [start, size] = visible.StretchInPage(i);
        const std::string_view piece = std::string_view(html).substr(start, size);
        const std::size_t at =
            FindNear(FData, cursor, std::min(text_end, cursor + size + 512), piece);
        if (at != AnsiString::npos) {
          stretches_.push_back({static_cast<std::uint32_t>(at), static_cast<std::uint32_t>(size)});
          cursor = at + size;
          continue;
        }
        auto [it, added] = literal_at.emplace(AnsiString(piece), 0);
        if (added) {
          if (literals_.size() + size >= kLiteral) {
            literal_at.erase(it);
            keep_stretches = false;
            break;
          }
          it->second = static_cast<std::uint32_t>(literals_.size());
          literals_ += piece;
        }
        stretches_.push_back({kLiteral | it->second, static_cast<std::uint32_t>(size)});
      }
      if (!keep_stretches) {
        stretches_.resize(first_stretch_.back());
        page_indexed_[pg] = false;
      }
    }
    first_stretch_.push_back(static_cast<std::uint32_t>(stretches_.size()));
  }
  grams_.Finish();
}

bool TDiradezi::StretchesHold(std::size_t page, const ormeca::UpperFinder& word) const {
  for (std::uint32_t i = first_stretch_[page]; i < first_stretch_[page + 1]; ++i) {
    const Stretch& s = stretches_[i];
    const char* bytes =
        (s.at & kLiteral) != 0 ? literals_.data() + (s.at & ~kLiteral) : FData.data() + s.at;
    if (word.In(std::string_view(bytes, s.size))) return true;
  }
  return false;
}

bool TDiradezi::FilterEntries(const AnsiString& Word) {
  FSearchWord = Word;
  FEntries->Clear();
  if (Word.empty()) {
    for (std::string_view e : complete_) FEntries->Add(AnsiString(e));
    return !complete_.empty();
  }
  const AnsiString upper = AnsiUpperCase(Word);
  if (!indexed_ || pages_dir_ != ProgramDir) IndexPages();
  // The index rules out the pages that lack one of the word's grams; the others are made and
  // scanned. A page holds the word once highlighted exactly when it holds it plain: the
  // inserted markup is skipped by the scan, so the plain page is tested.
  const std::vector<std::uint64_t> candidates = grams_.MayHold(ormeca::GramIndex::WordSlots(upper));
  // A word that the stretches serve is looked for in them; any other goes through the scan.
  const bool direct = ormeca::VisibleText::Serves(upper);
  const ormeca::UpperFinder finder(upper);
  std::vector<signed char> holds(page_texts_.size(), -1);  // by page, once known
  AnsiString html;
  std::vector<AnsiString> media;
  int last_tested = -1;
  std::vector<int> kept = ormeca::FilterEntries(complete_levels_, [&](int i) {
    last_tested = i;
    const int pg = page_of_entry_[static_cast<std::size_t>(i)];
    if (pg < 0 || !ormeca::GramIndex::Test(candidates, static_cast<std::size_t>(pg))) return false;
    signed char& h = holds[static_cast<std::size_t>(pg)];
    if (h < 0) {
      if (direct && page_indexed_[static_cast<std::size_t>(pg)]) {
        h = StretchesHold(static_cast<std::size_t>(pg), finder) ? 1 : 0;
      } else {
        ormeca::BuildTopicPage(page_texts_[static_cast<std::size_t>(pg)], ProgramDir, html);
        h = ormeca::PageHoldsWord(html, upper) ? 1 : 0;
      }
    }
    return h == 1;
  });
  for (int i : kept) FEntries->Add(AnsiString(complete_[static_cast<std::size_t>(i)]));
  // The references stay those of the last page tested until the shown page is generated.
  FMedia->Clear();
  if (last_tested >= 0 &&
      BuildPlainPage(complete_[static_cast<std::size_t>(last_tested)], html, media))
    for (const AnsiString& m : media) FMedia->Add(m);
  return FEntries->Count() > 0;
}
