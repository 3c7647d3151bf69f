#include "engine/ormeca_engine.h"
#include "engine/search_filter.h"
#include "engine/topic_page.h"

void TDiradezi::DigestPages() {
  digest_dir_ = ProgramDir;
  digests_.assign(complete_.size(), {});
  AnsiString page;
  std::vector<AnsiString> media;
  for (std::size_t i = 0; i < complete_.size(); ++i)
    if (complete_levels_[i] >= 1 && BuildPlainPage(complete_[i], page, media))
      digests_[i].AddText(page);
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
  // is skipped by the scan, so the plain page is tested. Pages whose digest rules the word out
  // are not generated.
  if (digest_dir_ != ProgramDir) DigestPages();
  const std::vector<unsigned> slots = ormeca::PairDigest::WordSlots(upper);
  AnsiString page;
  std::vector<AnsiString> media;
  int last_tested = -1;
  std::vector<int> kept = ormeca::FilterEntries(complete_levels_, [&](int i) {
    last_tested = i;
    return digests_[static_cast<std::size_t>(i)].MayHold(slots) &&
           BuildPlainPage(complete_[static_cast<std::size_t>(i)], page, media) &&
           ormeca::PageHoldsWord(page, upper);
  });
  for (int i : kept) FEntries->Add(complete_[static_cast<std::size_t>(i)]);
  // The references stay those of the last page tested until the shown page is generated.
  FMedia->Clear();
  if (last_tested >= 0) {
    BuildPlainPage(complete_[static_cast<std::size_t>(last_tested)], page, media);
    for (const AnsiString& m : media) FMedia->Add(m);
  }
  return FEntries->Count() > 0;
}
