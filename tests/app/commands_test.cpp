// The main window's commands: page links, copy, print, web links, credits, and the window's
// own geometry (resize, minimum size, wheel).
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/ui/snapshot.h"
#include "tests/app/app_env.h"

namespace {

using appenv::Answers;

// The windows are built once and shared by the whole test program, so captions, file names, sizes
// and scroll positions left by one test are still there in the next. Set-up clears only the log of
// questions and the search; a test that relies on any other state has to set it first.
class Commands : public appenv::AppTest {
 protected:
  // Selects the node whose text equals the title exactly, which runs the tree's change handler and
  // loads the page. Only topic titles work: selecting a period moves the selection on to its first
  // topic, so the closing check would fail. That check ends this helper only, not the calling
  // test.
  void ShowTopic(const char* title) {
    TTreeView* tree = main_->treeTimeLine;
    for (int i = 0; i < tree->Items()->Count(); ++i)
      if (tree->Items()->Item(i)->Text() == title) tree->SetSelected(tree->Items()->Item(i));
    ASSERT_EQ(tree->Selected()->Text(), title);
  }
  // Filters the answerer's log, which set-up empties, so the result covers just the windows the
  // current test has opened modally.
  std::vector<plat::Question> ModalShows() const {
    std::vector<plat::Question> shows;
    for (const auto& q : Answers().asked)
      if (q.kind == plat::DialogKind::ModalShow) shows.push_back(q);
    return shows;
  }
};

TEST_F(Commands, PageLinksOpenThePictureAndTheSoundWindow) {
  ShowTopic("Alfa");
  // Alfa has one picture line and one sound line in the fixture, so references 0 and 1 exist and 2
  // is the first out of range.
  ASSERT_EQ(main_->FDiradezi->FMedia->Count(), 2);
  bool handled = false;
  main_->HTMLViewerHotSpotClick(main_->HTMLViewer, "ref:0", handled);
  EXPECT_TRUE(handled);
  EXPECT_EQ(formImageViewer->FFileName, ProgramDir + "dados\\img\\figura.png");
  EXPECT_EQ(formImageViewer->lImagemTitulo->Caption(), "A figura");
  // Only the first two bars of the fixture's line separate fields; a third belongs to the comment.
  EXPECT_EQ(formImageViewer->lComentario->Caption(), "Comentário com | barra"_ansi);

  main_->HTMLViewerHotSpotClick(main_->HTMLViewer, "ref:1", handled);
  EXPECT_EQ(formWavPlay->FFileName, ProgramDir + "dados\\snd\\som.wav");
  EXPECT_EQ(formWavPlay->lImagemTitulo->Caption(), "O som");
  EXPECT_EQ(formWavPlay->lComentario->Caption(), "Um som curto");
  EXPECT_EQ(ModalShows().size(), 2u);
}

TEST_F(Commands, AClickOnAPageLinkReachesTheHandler) {
  ShowTopic("Alfa");
  // An earlier test may have left this same path here, which would let the check below pass
  // without a click.
  formImageViewer->FFileName.clear();
  plat::PageView* view = main_->HTMLViewer->View();
  bool clicked = false;
  for (const auto& area : view->LinkAreas()) {
    if (area.src != "ref:0") continue;
    view->ClickAt((area.left + area.right) / 2, (area.top + area.bottom) / 2);
    clicked = true;
    break;
  }
  ASSERT_TRUE(clicked) << "the page shows a link to reference 0";
  EXPECT_EQ(formImageViewer->FFileName, ProgramDir + "dados\\img\\figura.png");
  EXPECT_NE(view->Source().find("Um cristal"), AnsiString::npos) << "the view did not navigate";
}

TEST_F(Commands, OtherLinksAreHandledAndDoNothing) {
  ShowTopic("Alfa");
  formImageViewer->FFileName = "unchanged";
  formWavPlay->FFileName = "unchanged";
  // Covers a missing number, a non-number, a negative, the wrong case, one past Alfa's last
  // reference (2), trailing characters and addresses that are no reference at all. The flag starts
  // false for each, so the handler must set it every time.
  for (const char* src : {"ref:", "ref:x", "ref:-1", "REF:0", "ref:2", "ref:0x", "ref 0",
                          "https://www.pelnor.example/", "#topo", ""}) {
    SCOPED_TRACE(src);
    bool handled = false;
    main_->HTMLViewerHotSpotClick(main_->HTMLViewer, src, handled);
    EXPECT_TRUE(handled);
  }
  EXPECT_TRUE(ModalShows().empty());
  EXPECT_EQ(formImageViewer->FFileName, "unchanged");
  EXPECT_EQ(formWavPlay->FFileName, "unchanged");
}

TEST_F(Commands, CopyTakesTheSelectionOrTheWholePage) {
  ShowTopic("Beta");
  THTMLViewer* view = main_->HTMLViewer;

  view->SelectAll();
  view->SetSelLength(4);  // "Beta"
  AnsiString selected = view->SelText();
  ASSERT_FALSE(selected.empty());
  main_->bCopiar->Click();
  EXPECT_EQ(Clipboard()->AsText(), selected);
  EXPECT_EQ(view->SelLength(), 4) << "the selection stays";

  // With nothing selected the command takes the whole page, and must then put the empty selection
  // back.
  view->SetSelLength(0);
  main_->bCopiar->Click();
  EXPECT_NE(Clipboard()->AsText().find("Beta fala de cobre."), AnsiString::npos);
  EXPECT_EQ(view->SelLength(), 0) << "nothing left selected";

  // The caret is at the end now: a selection made backwards from it counts as one.
  view->SetSelLength(-6);
  ASSERT_EQ(view->SelText(), "cobre.");
  main_->bCopiar->Click();
  EXPECT_EQ(Clipboard()->AsText(), "cobre.");
  EXPECT_EQ(view->SelLength(), -6) << "the backwards selection stays";

  ASSERT_EQ(Answers().asked.size(), 3u);
  for (const auto& q : Answers().asked) {
    EXPECT_EQ(q.text, "Conteúdo copiado para a área de transferência"_ansi);
    EXPECT_EQ(q.caption, "Quiltara");
    EXPECT_EQ(q.flags, 0x2040u);
  }
}

// Counts page objects by searching the raw bytes. The page tree's "/Type /Pages" begins with the
// same 11 characters, so a twelfth is compared to leave it out. A file that cannot be opened reads
// as empty and gives 0.
int PdfPages(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  std::string pdf = s.str();
  int pages = 0;
  for (std::size_t p = pdf.find("/Type /Page"); p != std::string::npos;
       p = pdf.find("/Type /Page", p + 1))
    if (pdf.compare(p, 12, "/Type /Pages") != 0) ++pages;
  return pages;
}

TEST_F(Commands, PrintWritesEveryPageTheViewCounts) {
  ShowTopic("Delta");
  TempDir out;
  std::string pdf = out.File("pagina.pdf");
  Answers().Push(plat::Answer{1, pdf, 1});  // the print dialog, printing into a PDF file
  main_->bImprimir->Click();
  int counted = main_->HTMLViewer->NumPrinterPages();
  // The printer object is shared, so the file name is cleared to keep later jobs from going to
  // this path.
  Printer()->SetOutputFileName("");
  EXPECT_GT(counted, 1) << "Delta is long enough for several pages";
  EXPECT_EQ(PdfPages(pdf), counted);
  // The caption outlives the closing of the wait window, so it proves the window was used although
  // it is hidden again.
  EXPECT_EQ(formStatus->lStatus->Caption(), "Aguarde. Imprimindo...");
  EXPECT_FALSE(formStatus->Visible());
  EXPECT_TRUE(main_->Enabled());
}

TEST_F(Commands, APrintThatFailsStillClosesTheWaitWindow) {
  ShowTopic("Beta");
  Answers().Push(plat::Answer{1, "/nonexistent-folder/pagina.pdf", 1});
  bool raised = false;
  try {
    main_->bImprimir->Click();
  } catch (const Exception&) {
    // Catching here lets the test go on to reset the printer and check that the wait window was
    // closed on the error path too.
    raised = true;
  }
  Printer()->SetOutputFileName("");
  EXPECT_TRUE(raised) << "a printer that cannot take the job is an error";
  EXPECT_FALSE(formStatus->Visible());
  EXPECT_TRUE(main_->Enabled());
}

TEST_F(Commands, CancelledPrintDialogShowsNoWaitWindow) {
  // A marker text: had the wait window been used, its own message would have replaced this.
  formStatus->lStatus->SetCaption("marca");
  Answers().PushCancel();
  main_->bImprimir->Click();
  EXPECT_EQ(formStatus->lStatus->Caption(), "marca");
  EXPECT_TRUE(main_->Enabled());
}

TEST_F(Commands, WebLinksWithoutABrowserReportItOncePerClick) {
  // No opener program on the path: the shell reports failure.
  TempDir empty;
  // Copied into a string because setenv may invalidate the pointer getenv returned. The path is
  // restored before the assertion below, which could leave the test early.
  std::string old_path = std::getenv("PATH") ? std::getenv("PATH") : "";
  setenv("PATH", empty.Path().c_str(), 1);
  main_->LinkValdoraClick(main_->LinkValdora);
  formCreditos->Label9Click(formCreditos->Label9);  // runs the partner logo's handler
  setenv("PATH", old_path.c_str(), 1);
  ASSERT_EQ(Answers().asked.size(), 2u);
  for (const auto& q : Answers().asked) {
    EXPECT_EQ(q.text,
              "Para visitar uma página da internet é necessário ter um navegador instalado"_ansi);
    EXPECT_EQ(q.flags, 0x2010u);
  }
}

TEST_F(Commands, ResizeKeepsLogosAndExitButtonInPlace) {
  for (int width : {640, 800, 1000}) {
    SCOPED_TRACE(width);
    main_->SetWidth(width);
    const int top = main_->pTop->ClientWidth();
    EXPECT_EQ(main_->pLogo2->Left() + main_->pLogo2->Width(), top);
    // With a client width of 800 the spare space is 800 - 74 - 45 - 493 = 188, half of it is 94,
    // and the logo starts at 168.
    EXPECT_EQ(main_->pLogo1->Left(), 74 + (top - 74 - 45 - 493) / 2);
    EXPECT_EQ(main_->pBottom->ClientWidth() - (main_->bSair->Left() + main_->bSair->Width()), 5);
  }
}

TEST_F(Commands, StartsAt640By400AndGoesNoSmaller) {
  // Uses the bounds recorded at the first show, since the live window may have been resized by
  // another test.
  const auto [left, top, width, height] = appenv::StartBounds();
  EXPECT_EQ(width, 640);
  EXPECT_EQ(height, 400);
  EXPECT_EQ(left, (Screen->Width() - 640) / 2) << "centred on the screen";
  EXPECT_EQ(top, (Screen->Height() - 400) / 2);
  // Zeroed, so the minimum sizes checked below can only come from the window's handling of the
  // message.
  MINMAXINFO info{};
  main_->Perform(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  EXPECT_EQ(info.ptMinTrackSize.x, 640);
  EXPECT_EQ(info.ptMinTrackSize.y, 400);
}

TEST_F(Commands, WheelScrollsThePage120PixelsANotch) {
  ShowTopic("Delta");
  THTMLViewer* view = main_->HTMLViewer;
  view->SetVScrollBarPosition(0);
  auto wheel = [&](short delta) {
    // The delta travels in the high word. Going through unsigned short stops the sign from
    // spreading: -120 becomes 0xFF88, then 0xFF880000.
    main_->Perform(WM_MOUSEWHEEL, static_cast<WPARAM>(static_cast<unsigned short>(delta)) << 16,
                   0);
  };
  wheel(-120);
  EXPECT_EQ(view->VScrollBarPosition(), 120);
  // Two notches in one message: 120 + 240 = 360.
  wheel(-240);
  EXPECT_EQ(view->VScrollBarPosition(), 360);
  wheel(120);
  EXPECT_EQ(view->VScrollBarPosition(), 240);
  view->SetVScrollBarPosition(0);
  // Already at the top, so the position stays at 0 and does not go negative.
  wheel(120);
  EXPECT_EQ(view->VScrollBarPosition(), 0);

  // A real notch over the page scrolls it once, not once by the view and once by the window.
  plat::SimulateWheel(view, 20, 20, -120);
  EXPECT_EQ(view->VScrollBarPosition(), 120);
}

TEST_F(Commands, TreeChangeShowsThePageOfTheNodesEntry) {
  TTreeView* tree = main_->treeTimeLine;
  ASSERT_EQ(tree->Items()->Item(4)->Text(), "Era dos metais");
  // A period shows the first topic after it, and that topic's node is selected.
  tree->SetSelected(tree->Items()->Item(4));
  EXPECT_EQ(tree->Selected()->Text(), "Gama");
  // Entries count periods as well as topics from 0, so Gama, just after the period at 4, is 5.
  EXPECT_EQ(main_->FDiradezi->FCurrent, 5);
  EXPECT_NE(main_->HTMLViewer->View()->Source().find("Gama fala de quartzo"), AnsiString::npos);

  // No node (the tree being emptied): no entry, an empty page, the selection left alone.
  main_->treeTimeLineChange(tree, nullptr);
  EXPECT_EQ(main_->FDiradezi->FCurrent, -1);
  EXPECT_TRUE(main_->HTMLViewer->View()->Source().empty());
  EXPECT_EQ(tree->Selected()->Text(), "Gama");
  // The direct call with no node emptied the page while Gama stayed selected; this brings the two
  // back into step.
  main_->treeTimeLineChange(tree, tree->Selected());  // as the next test expects to find it
}

}  // namespace
