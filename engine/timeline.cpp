#include "engine/ormeca_engine.h"

// The tree and the strip come with the controls; until then the timeline is not shown.
void TDiradezi::BuildTimeLine() {}
void TDiradezi::SyncSelection() {}
void TDiradezi::StripPanelClick(TObject*) {}
void TDiradezi::SelectFirstRoot() {}
void TDiradezi::ReleaseTiles() {
  FPanels.clear();
  FPanelCount = 0;
}

void TDiradezi::SetSearchWord(const AnsiString& Word) {
  if (Word == FSearchWord) return;
  if (!FilterEntries(Word) && !Word.empty()) {
    SetSearchWord("");
    return;
  }
  BuildTimeLine();
  SelectTopic(0);
}
