// The word search from the search box: banner, cancel panel, wait window, and the report of a
// word that no topic holds.
#include "platform/ui/snapshot.h"
#include "tests/app/app_env.h"

namespace {

using appenv::Answers;
using appenv::NodeTexts;

class Search : public appenv::AppTest {
 protected:
  // Hands Enter straight to the key handler, without focus or messages. The handler takes the key
  // by reference and sets it to zero once used. The search has finished when this returns, so
  // callers check the windows right away.
  void Type(const AnsiString& text) {
    main_->eProcura->SetText(text);
    char key = '\r';
    main_->eProcuraKeyPress(main_->eProcura, key);
    EXPECT_EQ(key, '\0') << "Enter must not reach the box";
  }
};

TEST_F(Search, WordInTwoTopicsKeepsThemAndCancelRestoresTheTimeline) {
  const std::vector<AnsiString> complete = NodeTexts(main_->treeTimeLine);
  ASSERT_EQ(complete.size(), 7u);

  // The blanks and the tab around the word are cut off before the search: the banner below quotes
  // the bare word.
  Type("  quartzo\t");
  // A topic found brings its period along, so two topics in two periods make four nodes.
  EXPECT_EQ(NodeTexts(main_->treeTimeLine),
            (std::vector<AnsiString>{"Era das pedras", "Alfa", "Era dos metais", "Gama"}));
  EXPECT_TRUE(main_->pTipoProcura->Visible());
  EXPECT_TRUE(main_->pProcura->Visible());
  EXPECT_EQ(main_->lTipoProcura->Caption(),
            "Procurando tópicos com a palavra \"quartzo\""_ansi);
  EXPECT_FALSE(formStatus->Visible());
  // The wait window is hidden again by now; the caption it keeps is the trace that it was used.
  EXPECT_EQ(formStatus->lStatus->Caption(), "Aguarde. Procurando...");
  EXPECT_TRUE(main_->Enabled());
  EXPECT_TRUE(Answers().asked.empty());
  EXPECT_NE(main_->HTMLViewer->View()->Source().find("<font color=\"#FF0000\"><b>quartzo</b></font>"),
            AnsiString::npos);

  main_->bCancelaProcura->Click();
  EXPECT_EQ(NodeTexts(main_->treeTimeLine), complete);
  EXPECT_FALSE(main_->pTipoProcura->Visible());
  EXPECT_FALSE(main_->pProcura->Visible());
  EXPECT_TRUE(main_->FDiradezi->FSearchWord.empty());
}

TEST_F(Search, EmptyWordEndsAnActiveSearch) {
  Type("cobre");
  ASSERT_TRUE(main_->pTipoProcura->Visible());
  // Blanks alone trim to an empty word, which ends the search as the cancel button does.
  Type("   ");
  EXPECT_FALSE(main_->pTipoProcura->Visible());
  EXPECT_FALSE(main_->pProcura->Visible());
  EXPECT_EQ(NodeTexts(main_->treeTimeLine).size(), 7u);
}

// Records what the window looked like when the report came.
class StateAtReport : public plat::Answerer {
 public:
  // Runs in the middle of the search, while the report is being asked, so it catches the order of
  // events that checks after Type could not see.
  std::optional<plat::Answer> Ask(const plat::Question& q) override {
    asked.push_back(q);
    status_visible = formStatus->Visible();
    main_enabled = formOrmecaMain->Enabled();
    banner_visible = formOrmecaMain->pTipoProcura->Visible();
    cancel_visible = formOrmecaMain->pProcura->Visible();
    return plat::Answer{IDOK, {}, 1};
  }
  std::vector<plat::Question> asked;
  // Each flag starts at the opposite of what the test expects, so a report that never came cannot
  // pass.
  bool status_visible = true, main_enabled = false, banner_visible = true, cancel_visible = true;
};

TEST_F(Search, WordInNoTopicIsReportedAfterTheWaitWindowClosed) {
  StateAtReport report;
  plat::Answerer* previous = plat::SetAnswerer(&report);
  Type("xilofone");
  // Put back before the first ASSERT: a failing one leaves the test at once, and the answerer set
  // would then be a destroyed local.
  plat::SetAnswerer(previous);

  ASSERT_EQ(report.asked.size(), 1u);
  EXPECT_EQ(report.asked[0].text, "Texto não encontrado"_ansi);
  EXPECT_EQ(report.asked[0].caption, "Quiltara");
  EXPECT_EQ(report.asked[0].flags, 0x2010u);
  EXPECT_FALSE(report.status_visible);
  EXPECT_TRUE(report.main_enabled);
  EXPECT_FALSE(report.banner_visible);
  EXPECT_FALSE(report.cancel_visible);
  EXPECT_EQ(NodeTexts(main_->treeTimeLine).size(), 7u);
  EXPECT_EQ(main_->treeTimeLine->Selected()->Text(), "Alfa");
}

TEST_F(Search, EnterTypedIntoTheBoxSearchesAndLeavesTheTextAsTyped) {
  main_->eProcura->SetText(" cobre ");
  main_->eProcura->SetFocus();
  // Goes through the focused box as a real key press does, where Type calls the handler directly.
  plat::SimulateKey(main_->eProcura, VK_RETURN, '\r');
  EXPECT_EQ(main_->eProcura->Text(), " cobre ");
  EXPECT_EQ(main_->lTipoProcura->Caption(), "Procurando tópicos com a palavra \"cobre\""_ansi);
  EXPECT_EQ(NodeTexts(main_->treeTimeLine),
            (std::vector<AnsiString>{"Era das pedras", "Beta"}));
}

TEST_F(Search, SameWordAgainChangesNothing) {
  Type("quartzo");
  // A marker: a new search would overwrite it with the wait text, so finding it intact shows that
  // none was run.
  formStatus->lStatus->SetCaption("marca");
  Type("quartzo");
  EXPECT_EQ(formStatus->lStatus->Caption(), "marca") << "no wait window for the active word";
  EXPECT_EQ(NodeTexts(main_->treeTimeLine).size(), 4u);

  Type("Quartzo");  // another letter case is another word: a new search, the same topics
  EXPECT_EQ(formStatus->lStatus->Caption(), "Aguarde. Procurando...");
  EXPECT_EQ(main_->FDiradezi->FSearchWord, "Quartzo");
  EXPECT_EQ(main_->lTipoProcura->Caption(), "Procurando tópicos com a palavra \"Quartzo\""_ansi);
  EXPECT_EQ(NodeTexts(main_->treeTimeLine).size(), 4u);
}

TEST_F(Search, StripBoxFitsTheStripAtTheNextResize) {
  // The box is 20 pixels taller than the strip while the strip is wider than the box less 2
  // (its scroll bar shows), else 2; a search changes the strip's width, the box follows at
  // the next resize of the window.
  const int narrow = main_->pBase->Width();
  const int room = main_->scrollLinha->Width() - 2;
  // The last case needs the original width to fit without a scroll bar.
  ASSERT_LE(narrow, room);
  // The strip is 36 pixels tall, so the box is 36 + 2 = 38 or 36 + 20 = 56. The first two rows sit
  // on either side of the limit, and the last shows the box shrinking back from 56.
  const struct {
    int strip_width, box_height;
  } cases[] = {{room, 38}, {room + 1, 56}, {2000, 56}, {narrow, 38}};
  for (const auto& c : cases) {
    main_->pBase->SetWidth(c.strip_width);
    main_->FormResize(main_);
    EXPECT_EQ(main_->scrollLinha->Height(), c.box_height) << c.strip_width;
  }

  main_->pBase->SetWidth(2000);  // as a long timeline would be
  main_->FormResize(main_);
  // The search narrows the strip from 2000 to 161, which would fit without a scroll bar, yet the
  // box keeps its old height until FormResize runs.
  Type("quartzo");
  EXPECT_EQ(main_->pBase->Width(), 161) << "two periods of one topic each";
  EXPECT_EQ(main_->scrollLinha->Height(), 56) << "not before the next resize";
  main_->FormResize(main_);
  EXPECT_EQ(main_->scrollLinha->Height(), 38);
}

}  // namespace
