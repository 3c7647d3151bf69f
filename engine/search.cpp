#include <unordered_map>

#include "engine/ormeca_engine.h"
#include "engine/search_filter.h"
#include "engine/topic_page.h"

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
  // Indexing a page costs about its text's length. Texts of a sound file hardly overlap; where
  // they do (a file without CR LF line breaks runs every text to its end), the pages past a
  // few times the file's size are left unknown: each search then makes and scans them.
  std::size_t budget = 4 * FData.size() + (std::size_t{1} << 20);
  AnsiString html;
  std::vector<AnsiString> media;
  ormeca::VisibleText visible;
  for (std::size_t pg = 0; pg < page_texts_.size(); ++pg) {
    const std::string_view text = page_texts_[pg];
    if (text.size() > budget) {
      grams_.AddUnknownPage(pg);
      continue;
    }
    budget -= text.size();
    ormeca::BuildTopicPage(text, ProgramDir, html, media);
    visible.Build(html);
    grams_.AddPage(pg, visible.Stretches());
  }
  grams_.Finish();
}

bool TDiradezi::FilterEntries(const AnsiString& Word) {
  FSearchWord = Word;
  FEntries->Clear();
  if (Word.empty()) {
    for (const AnsiString& e : complete_) FEntries->Add(e);
    return !complete_.empty();
  }
  const AnsiString upper = AnsiUpperCase(Word);
  if (!indexed_ || pages_dir_ != ProgramDir) IndexPages();
  // The index rules out the pages that lack one of the word's grams; the others are made and
  // scanned. A page holds the word once highlighted exactly when it holds it plain: the
  // inserted markup is skipped by the scan, so the plain page is tested.
  const std::vector<std::uint64_t> candidates = grams_.MayHold(ormeca::GramIndex::WordSlots(upper));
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
      ormeca::BuildTopicPage(page_texts_[static_cast<std::size_t>(pg)], ProgramDir, html, media);
      h = ormeca::PageHoldsWord(html, upper) ? 1 : 0;
    }
    return h == 1;
  });
  for (int i : kept) FEntries->Add(complete_[static_cast<std::size_t>(i)]);
  // The references stay those of the last page tested until the shown page is generated.
  FMedia->Clear();
  if (last_tested >= 0 &&
      BuildPlainPage(complete_[static_cast<std::size_t>(last_tested)], html, media))
    for (const AnsiString& m : media) FMedia->Add(m);
  return FEntries->Count() > 0;
}
