// The main window over a large timeline (the benchmark's generated corpus in the sample "dados"
// folder): far more strip tiles than the strip shows. A tile brought into view by choosing its
// topic in the tree shows the selection, a tile in view takes its click and shows the hand, and
// the strip a search rebuilds shows its tiles.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "app/ormeca.h"
#include "app/ormeca_main.h"
#include "bench/engine/corpus.h"
#include "engine/ormeca_engine.h"
#include "platform/gdi/bitmap.h"
#include "platform/qt/qt_sys_probe.h"
#include "platform/sys/interaction.h"
#include "platform/ui/screen.h"
#include "platform/ui/snapshot.h"
#include "tests/support/pixels.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr int kEntries = 1000;

// How many pixels of the tile's top rows, above its caption, show the colour, in a picture of
// the main window.
int FaceShown(TformOrmecaMain* main, TPanel* tile, TColor color) {
  TBitmap picture;
  plat::DrawWindowImage(main, &picture);
  const TPoint at = tile->ClientToScreen(Point(0, 0)), origin = main->ClientToScreen(Point(0, 0));
  const int x = at.x - origin.x, y = at.y - origin.y;
  return CountPixels(picture, Rect(x + 1, y, x + tile->ClientWidth() - 1, y + 2), color, true);
}

TEST(Strip, TilesOfALargeTimelinePaintTakeClicksAndShowTheHand) {
  TempDir dir;
  namespace fs = std::filesystem;
  fs::copy(QUILTARA_SAMPLE_DATA, dir.File("dados"), fs::copy_options::recursive);
  bench::WriteCorpus(bench::MakeCorpus(kEntries), dir.File("dados"));
  ProgramDir = AnsiString(dir.Path()) + "/";
  plat::ScriptedAnswerer answers;
  answers.answer_modal_shows = true;
  plat::EnsureApplicationObject();
  CreateOrmecaWindows();
  TformOrmecaMain* main = formOrmecaMain;
  main->Show();
  Application->ProcessMessages();
  TDiradezi* engine = main->FDiradezi;
  ASSERT_GT(engine->FPanels.size(), 300u);

  // A topic three quarters along, chosen in the tree.
  TPanel* far = nullptr;
  for (std::size_t i = engine->FPanels.size() * 3 / 4; far == nullptr; ++i)
    if (engine->FPanels[i]->Top() != 0) far = engine->FPanels[i];
  main->treeTimeLine->SetSelected(main->treeTimeLine->Items()->Item(far->Tag()));
  ASSERT_EQ(engine->FCurrent, far->Tag());
  EXPECT_GT(FaceShown(main, far, clActiveCaption), far->ClientWidth()) << "highlighted, in view";

  // The next topic's tile, clicked.
  TPanel* next = nullptr;
  for (TPanel* tile : engine->FPanels)
    if (tile->Top() != 0 && tile->Tag() > far->Tag()) {
      next = tile;
      break;
    }
  ASSERT_NE(next, nullptr);
  plat::SimulateClick(next, 5, 5);
  EXPECT_EQ(engine->FCurrent, next->Tag());
  EXPECT_EQ(main->treeTimeLine->Selected()->Text(), engine->GetEntryTitle(next->Tag()));
  EXPECT_GT(FaceShown(main, next, clActiveCaption), next->ClientWidth());
  EXPECT_GT(FaceShown(main, far, clWindow), far->ClientWidth()) << "no longer highlighted";
  EXPECT_TRUE(plat::qt::WidgetShowsCursor(next, Screen->Cursors(1)));

  // A word of the page shown: the rebuilt strip's first tiles show in the window.
  std::smatch word;
  const std::string page = main->HTMLViewer->View()->Source();
  ASSERT_TRUE(std::regex_search(page, word, std::regex(" ([a-z]{7,}) ")));
  main->eProcura->SetText(word[1].str());
  main->bProcurarClick(nullptr);
  ASSERT_LT(engine->FPanels.size(), 300u);
  ASSERT_GE(engine->FPanels.size(), 2u);
  TPanel* first = engine->FPanels[1];
  ASSERT_EQ(engine->FCurrent, first->Tag()) << "the first topic found";
  EXPECT_GT(FaceShown(main, first, clActiveCaption), first->ClientWidth());
  EXPECT_TRUE(plat::qt::WidgetShowsCursor(first, Screen->Cursors(1)));

  main->Hide();
}

}  // namespace
