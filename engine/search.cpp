#include "engine/ormeca_engine.h"
#include "engine/search_filter.h"
#include "engine/topic_page.h"

void TDiradezi::RememberPages() {
  pages_dir_ = ProgramDir;
  pages_.assign(complete_.size(), {});
  pairs_.Reset(complete_.size());
  page_of_key_.clear();
  for (std::size_t i = 0; i < complete_.size(); ++i) {
    if (complete_levels_[i] < 1) continue;
    RememberedPage& page = pages_[i];
    page.found = BuildPlainPage(complete_[i], page.html, page.media);
    pairs_.AddText(i, page.html);
    page.visible.Build(page.html);
    page_of_key_.emplace(complete_[i], i);
  }
}

const TDiradezi::RememberedPage* TDiradezi::FindPage(const AnsiString& key) {
  if (pages_dir_ != ProgramDir) RememberPages();
  auto it = page_of_key_.find(key);
  return it == page_of_key_.end() ? nullptr : &pages_[it->second];
}

bool TDiradezi::FilterEntries(const AnsiString& Word) {
  FSearchWord = Word;
  FEntries->Clear();
  if (Word.empty()) {
    for (const AnsiString& e : complete_) FEntries->Add(e);
    return !complete_.empty();
  }
  const AnsiString upper = AnsiUpperCase(Word);
  // A page holds the word once highlighted exactly when it holds it plain: the inserted markup
  // is skipped by the scan, so the remembered plain page is tested, and only when the pair
  // index does not rule the word out.
  if (pages_dir_ != ProgramDir) RememberPages();
  const std::vector<std::uint64_t> candidates =
      pairs_.MayHold(ormeca::PairIndex::WordSlots(upper));
  const bool direct = ormeca::VisibleText::Serves(upper);
  int last_tested = -1;
  std::vector<int> kept = ormeca::FilterEntries(complete_levels_, [&](int i) {
    last_tested = i;
    const RememberedPage& page = pages_[static_cast<std::size_t>(i)];
    return ormeca::PairIndex::Test(candidates, static_cast<std::size_t>(i)) && page.found &&
           (direct ? page.visible.Holds(upper) : ormeca::PageHoldsWord(page.html, upper));
  });
  for (int i : kept) FEntries->Add(complete_[static_cast<std::size_t>(i)]);
  // The references stay those of the last page tested until the shown page is generated.
  FMedia->Clear();
  if (last_tested >= 0)
    for (const AnsiString& m : pages_[static_cast<std::size_t>(last_tested)].media) FMedia->Add(m);
  return FEntries->Count() > 0;
}
