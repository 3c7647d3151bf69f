/*
 * Drives forms and the application object as a running program would and checks what they report
 * back: creation, modal runs, input, closing, destruction and sizing. A test builds a form, hangs
 * handlers on it that record into local variables, feeds it input or window events, and then
 * compares the records with the form's state. ShowModal and Run block, so the tests that let them
 * loop first set a timer whose handler acts from inside the loop. Where a message box or a modal
 * show must be answered without a user, a ScriptedAnswerer in scope replies and keeps what was
 * asked.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gdi/bitmap.h"
#include "platform/qt/qt_sys_probe.h"
#include "platform/ui/snapshot.h"
#include "tests/platform/ui/ui_fixture.h"

namespace {

using Forms = UiTest;

// Fails halfway through its creation event. The caption is changed before the throw, so a test can
// tell that the handler really ran and that its work was not undone.
class FailingForm : public TForm {
 public:
  explicit FailingForm(TComponent* owner) : TForm(owner) {
    // The handler is put in place by the constructor body, so the event has to fire after
    // construction for the caption and the error to show up.
    OnCreate = [this](TObject*) {
      SetCaption("half made");
      throw EInOutError("Arquivo de índice não encontrado"_ansi);
    };
  }
};

// The error must not leave CreateForm: the pointer is filled in, the form keeps its owner and its
// place as main form, and one message box is the only trace.
TEST_F(Forms, ErrorInOnCreateReachesTheDefaultReportAndTheFormStays) {
  plat::ScriptedAnswerer answers;
  FailingForm* form = nullptr;
  Application->CreateForm(form);
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(Application->MainForm(), form);
  EXPECT_EQ(form->Caption(), "half made");
  EXPECT_EQ(form->Owner(), Application);
  ASSERT_EQ(answers.asked.size(), 1u);
  EXPECT_EQ(answers.asked[0].kind, plat::DialogKind::MessageBox);
  EXPECT_EQ(answers.asked[0].text, "Arquivo de índice não encontrado."_ansi);
  EXPECT_EQ(answers.asked[0].caption, "Quiltara");
  EXPECT_EQ(answers.asked[0].flags, 0x10u);
  TForm* second = nullptr;
  Application->CreateForm(second);
  EXPECT_EQ(Application->MainForm(), form) << "the first form stays the main form";
}

TEST_F(Forms, DefaultReportAddsAFullStopAfterCharactersAboveIt) {
  // The stop is added when the last character's code is greater than that of ".", which is 46.
  // "Erro 42" ends in "2", code 50, and gains one; "(x)" ends in ")", code 41, and does not. The
  // accented ending lies outside ASCII and must count as above, so the comparison cannot treat it
  // as a negative number. An empty message stays empty.
  struct Case {
    AnsiString message, shown;
  } cases[] = {
      {"Sem papel", "Sem papel."},
      {"Fim.", "Fim."},
      {"Erro!", "Erro!"},
      {"Erro 42", "Erro 42."},
      {"(x)", "(x)"},
      {"a/b", "a/b."},
      {"a/", "a/."},  // "/" is the code just above "."
      {"a-", "a-"},   // and "-" the one just below
      {"", ""},
      {"Lá"_ansi, "Lá."_ansi},
  };
  for (const Case& c : cases) {
    // A new answerer for each case, so that the count of questions starts from zero.
    plat::ScriptedAnswerer answers;
    // The exception is handed over directly and never thrown; only the text of the report matters
    // here.
    Exception e(c.message);
    Application->ShowException(&e);
    ASSERT_EQ(answers.asked.size(), 1u);
    EXPECT_EQ(answers.asked[0].text, c.shown) << c.message;
  }
}

TEST_F(Forms, ShowModalReturnsTheModalResultThatAButtonClickSet) {
  auto* form = new TForm(Application);
  form->SetName("formCreditos");
  form->SetBounds(0, 0, 300, 200);
  auto* ok = new TButton(form);
  ok->SetParent(form);
  ok->SetBounds(10, 10, 92, 29);
  // The result comes from the button alone. Its OnClick below only counts and does not touch the
  // form's modal result.
  ok->SetModalResult(mrOk);
  int clicks = 0;
  ok->OnClick = [&](TObject*) { ++clicks; };
  auto* timer = new TTimer(form);
  timer->SetInterval(10);
  // The click comes from the running modal loop, through the real input path.
  timer->OnTimer = [&](TObject*) {
    // Stopped before the click, so that a further tick cannot click a second time and spoil the
    // count.
    timer->SetEnabled(false);
    plat::SimulateClick(ok, 5, 5);
  };
  int shows = 0;
  form->OnShow = [&](TObject*) { ++shows; };
  // Blocks until the click made by the timer ends the loop. Afterwards the form is hidden and no
  // longer carries the modal state.
  EXPECT_EQ(form->ShowModal(), mrOk);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(shows, 1);
  EXPECT_FALSE(form->Visible());
  EXPECT_FALSE(form->FormState().Contains(fsModal));
}

TEST_F(Forms, ShowModalEndsWhenTheWindowClosesAndOtherWindowsWait) {
  auto* main = new TForm(Application);
  main->Show();
  auto* dialog = new TForm(Application);
  auto* timer = new TTimer(dialog);
  timer->SetInterval(10);
  // Starts as true, the value the test rejects, so the check below also fails if the timer never
  // ran.
  bool main_enabled_meanwhile = true;
  timer->OnTimer = [&](TObject*) {
    timer->SetEnabled(false);
    main_enabled_meanwhile = main->Enabled();
    dialog->Close();  // as its close box does
  };
  // Starts at a value other than the expected one: finding caHide proves that OnClose ran and was
  // offered hiding, not freeing, as the default action.
  TCloseAction seen = caNone;
  dialog->OnClose = [&](TObject*, TCloseAction& action) { seen = action; };
  EXPECT_EQ(dialog->ShowModal(), mrCancel);
  EXPECT_EQ(seen, caHide);
  EXPECT_FALSE(main_enabled_meanwhile);
  EXPECT_TRUE(main->Enabled());
  // The main form is enabled again but still visible from Show above, and that is what makes the
  // call throw.
  EXPECT_THROW(main->ShowModal(), EInvalidOperation) << "a shown window cannot go modal";
}

TEST_F(Forms, ShowModalCanBeAnsweredThroughTheSeam) {
  plat::ScriptedAnswerer answers;
  // With this set, ShowModal takes its result from the queued answers, so no timer is needed to
  // end it.
  answers.answer_modal_shows = true;
  answers.Push(plat::Answer{mrOk, {}, 1});
  auto* form = new TForm(Application);
  form->SetName("formImageViewer");
  bool shown = false;
  form->OnShow = [&](TObject*) { shown = true; };
  EXPECT_EQ(form->ShowModal(), mrOk);
  EXPECT_TRUE(shown);
  ASSERT_EQ(answers.asked.size(), 1u);
  EXPECT_EQ(answers.asked[0].kind, plat::DialogKind::ModalShow);
  // Only the name was set on this form, and it comes back as the caption.
  EXPECT_EQ(answers.asked[0].caption, "formImageViewer");
  // The single queued answer was used up by the first call, so this one gets the result of a
  // closed window.
  EXPECT_EQ(form->ShowModal(), mrCancel) << "no answer left: closed by its box";
}

TEST_F(Forms, DisabledFormIgnoresAClick) {
  auto* form = new TForm(Application);
  form->SetBounds(0, 0, 200, 150);
  auto* panel = new TPanel(form);
  panel->SetParent(form);
  panel->SetBounds(10, 10, 80, 40);
  auto* box = new TPaintBox(form);
  box->SetParent(panel);
  box->SetBounds(5, 5, 20, 20);
  std::vector<std::string> clicks;
  panel->OnClick = [&](TObject*) { clicks.push_back("panel"); };
  box->OnClick = [&](TObject*) { clicks.push_back("box"); };
  form->Show();
  // Coordinates are relative to the control named. The box covers 5 to 25 in both directions
  // inside the panel, so (50, 30) hits the panel itself.
  plat::SimulateClick(panel, 50, 30);
  plat::SimulateClick(box, 3, 3);
  EXPECT_EQ(clicks, (std::vector<std::string>{"panel", "box"}));
  form->SetEnabled(false);
  plat::SimulateClick(panel, 50, 30);
  plat::SimulateClick(box, 3, 3);
  // Still the two clicks from before: neither the panel nor the box inside it answered while the
  // form was disabled.
  EXPECT_EQ(clicks.size(), 2u);
  form->SetEnabled(true);
  // The form is enabled again and the box was never disabled itself, so only its parent can be
  // what stops the next click.
  panel->SetEnabled(false);
  plat::SimulateClick(box, 3, 3);
  EXPECT_EQ(clicks.size(), 2u) << "a disabled parent refuses input for its children";
}

TEST_F(Forms, ClosingTheMainFormEndsRun) {
  auto* main = new TForm(Application);
  // The form was made with plain new, so it has to be given to the application as its main form;
  // closing it would otherwise not be what ends Run.
  Application->InitializeForm(main);
  auto* edit = new TEdit(main);
  edit->SetParent(main);
  auto* timer = new TTimer(main);
  timer->SetInterval(10);
  // Alt+F4 in the focused edit box closes the window as its system menu does.
  timer->OnTimer = [&](TObject*) { plat::SimulateKey(edit, VK_F4, 0, {ssAlt}); };
  Application->Run();
  EXPECT_TRUE(Application->Terminated());
  EXPECT_FALSE(main->Visible());
}

TEST_F(Forms, OnDestroyRunsWhileTheFormIsWhole) {
  std::vector<std::string> log;
  auto* form = new TForm(Application);
  auto* panel = new TPanel(form);
  panel->SetParent(form);
  form->OnDestroy = [&](TObject*) {
    // The panel is the form's only component. A count of 1 means the event came before the owned
    // components were freed.
    log.push_back(form->ComponentCount() == 1 ? "destroy, panel still there" : "destroy late");
  };
  // The application owns the form, so destroying it destroys the form and fires OnDestroy. The
  // form and panel pointers are dead from here on.
  plat::DestroyApplicationObject();
  EXPECT_EQ(log, (std::vector<std::string>{"destroy, panel still there"}));
  // Puts an application object back, since the other tests reach for Application.
  plat::EnsureApplicationObject();
}

TEST_F(Forms, MinimumTrackingSizeComesFromTheWindowProcedure) {
  class Sized : public TForm {
   public:
    using TForm::TForm;
    // Answers the size query itself and returns, so the inherited handling cannot overwrite the
    // limit. LParam carries the address of the structure to fill in.
    void WndProc(TMessage& m) override {
      if (m.Msg == WM_GETMINMAXINFO) {
        reinterpret_cast<MINMAXINFO*>(m.LParam)->ptMinTrackSize = Point(640, 400);
        return;
      }
      TForm::WndProc(m);
    }
  };
  auto* form = new Sized(Application);
  form->SetBounds(0, 0, 700, 500);
  form->Show();
  // Both sides are below the minimum of 640 by 400, so each is raised to its own limit.
  form->UserResized(100, 100);  // the window manager asked for less
  EXPECT_EQ(form->Width(), 640);
  EXPECT_EQ(form->Height(), 400);
}

// The frame a window manager draws (here 1 pixel at the sides, a 20-pixel title and a 5-pixel
// handle) replaces the classic one: the size the program asked for holds, outer or client.
TEST_F(Forms, TheWindowManagersFrameKeepsTheSizeTheProgramAskedFor) {
  auto* main = new TForm(Application);
  main->SetBounds(0, 0, 640, 400);
  auto* fill = MakePanel(main, main, "fill", alClient, 0, 0, 10, 10);
  // Counted from after the first SetBounds, so only the frame changes below can add to it.
  int resizes = 0;
  main->OnResize = [&](TObject*) { ++resizes; };
  auto* dialog = new TForm(Application);
  dialog->SetBorderStyle(bsSingle);
  // This window asks for a client size, while the main form asked for an outer one; the frame must
  // leave each request as it was.
  dialog->SetClientWidth(383);
  dialog->SetClientHeight(274);

  // Not a position but four edge widths: left, top, right, bottom. For the main form the client
  // area becomes 640 - 1 - 1 = 638 by 400 - 20 - 5 = 375.
  const TRect frame = Rect(1, 20, 1, 5);
  main->WindowFrameChanged(frame);
  dialog->WindowFrameChanged(frame);
  EXPECT_EQ(std::make_pair(main->Width(), main->Height()), std::make_pair(640, 400));
  EXPECT_EQ(std::make_pair(main->ClientWidth(), main->ClientHeight()), std::make_pair(638, 375));
  EXPECT_EQ(main->ClientOrigin(), Point(1, 20));
  EXPECT_EQ(std::make_pair(fill->Width(), fill->Height()), std::make_pair(638, 375));
  EXPECT_EQ(resizes, 1) << "the client area changed";
  EXPECT_EQ(std::make_pair(dialog->ClientWidth(), dialog->ClientHeight()),
            std::make_pair(383, 274));
  // The outer size grows around the client area: 383 + 2 = 385 and 274 + 25 = 299.
  EXPECT_EQ(std::make_pair(dialog->Width(), dialog->Height()), std::make_pair(385, 299));
  // Told again, nothing moves.
  main->WindowFrameChanged(frame);
  EXPECT_EQ(resizes, 1);
  // A window without any frame (no window manager): the outer size is the client size.
  main->WindowFrameChanged(Rect(0, 0, 0, 0));
  EXPECT_EQ(std::make_pair(main->ClientWidth(), main->ClientHeight()), std::make_pair(640, 400));
}

TEST_F(Forms, TheWheelReachesTheFormsHandlerWithItsSignedDelta) {
  class Wheeled : public TForm {
   public:
    using TForm::TForm;
    void WndProc(TMessage& m) override {
      if (m.Msg == WM_MOUSEWHEEL) {
        // The delta sits in the high word of WParam and must be read as signed; unsigned, -120
        // would turn up as 65416.
        deltas.push_back(GET_WHEEL_DELTA_WPARAM(m.WParam));
        return;  // not passed on
      }
      TForm::WndProc(m);
    }
    std::vector<int> deltas;
  };
  auto* form = new Wheeled(Application);
  form->SetBounds(0, 0, 400, 300);
  auto* panel = new TPanel(form);
  panel->SetParent(form);
  panel->SetBounds(0, 0, 100, 100);
  auto* label = new TLabel(form);
  label->SetParent(panel);
  label->SetCaption("texto");
  auto* tree = new TTreeView(form);
  tree->SetParent(form);
  tree->SetBounds(150, 0, 100, 100);
  form->Show();
  plat::SimulateWheel(panel, 50, 50, 120);
  // A label has no window of its own, yet the wheel over it must still reach the form.
  plat::SimulateWheel(label, 1, 1, -120);
  plat::SimulateWheel(tree, 10, 10, -240);
  // The double notch over the tree arrives as one message with its full delta, not as two.
  EXPECT_EQ(form->deltas, (std::vector<int>{120, -120, -240}));
}

TEST_F(Forms, OneWheelNotchOverANativeWidgetIsOneMessage) {
  // The form lets the wheel pass on, so the native widget scrolls with it (or cannot).
  class Counting : public TForm {
   public:
    using TForm::TForm;
    // Counts and then passes the message on. If the native widget's own handling sent it up to the
    // form again, the count would reach 2.
    void WndProc(TMessage& m) override {
      if (m.Msg == WM_MOUSEWHEEL) ++wheels;
      TForm::WndProc(m);
    }
    int wheels = 0;
  };
  auto* form = new Counting(Application);
  form->SetBounds(0, 0, 400, 300);
  auto* long_tree = new TTreeView(form);
  long_tree->SetParent(form);
  long_tree->SetBounds(0, 0, 120, 100);
  // Far more rows than fit in 100 pixels of height, so this tree has something to scroll.
  for (int i = 0; i < 200; ++i) long_tree->Items()->Add(nullptr, "Período "_ansi + IntToStr(i));
  auto* short_tree = new TTreeView(form);
  short_tree->SetParent(form);
  short_tree->SetBounds(150, 0, 120, 100);
  short_tree->Items()->Add(nullptr, "Único"_ansi);
  form->Show();
  Application->ProcessMessages();
  struct Case {
    TControl* over;
    int x, y;
    const char* where;
  };
  // Built after the form is shown and its messages are processed, because the scroll bar case
  // depends on the tree's width at that time.
  const Case cases[] = {
      {long_tree, 20, 20, "over a tree that scrolls"},
      {long_tree, long_tree->ClientWidth() - 4, 50, "over its scroll bar"},
      {short_tree, 20, 20, "over a tree that cannot scroll"},
  };
  for (const Case& c : cases) {
    // Down comes first, so the long tree has left its top and can also move on the way back up.
    for (int delta : {-120, 120}) {
      form->wheels = 0;
      plat::SimulateWheel(c.over, c.x, c.y, delta);
      EXPECT_EQ(form->wheels, 1) << c.where << ", delta " << delta;
    }
  }
}

TEST_F(Forms, AControlOutOfTheTabOrderStillTakesTheFocusByAClick) {
  auto* form = new TForm(Application);
  form->SetBounds(0, 0, 400, 300);
  auto* first = new TEdit(form);
  first->SetParent(form);
  first->SetBounds(0, 0, 100, 20);
  auto* tree = new TTreeView(form);
  tree->SetParent(form);
  tree->SetBounds(0, 30, 100, 100);
  tree->Items()->Add(nullptr, "Antiguidade");
  // Takes the tree out of the Tab sequence only. Created between the two edits, it would otherwise
  // be the next stop after the first.
  tree->SetTabStop(false);
  auto* last = new TEdit(form);
  last->SetParent(form);
  last->SetBounds(0, 140, 100, 20);
  form->Show();
  first->SetFocus();
  plat::SimulateKey(first, VK_TAB, '\t');
  EXPECT_TRUE(last->Focused()) << "Tab passes over the tree";
  plat::SimulateClick(tree, 10, 10);
  EXPECT_TRUE(tree->Focused()) << "a click still focuses it";
  plat::SimulateClick(last, 5, 5);
  EXPECT_TRUE(last->Focused());
}

TEST_F(Forms, AnErrorInAnInputHandlerReachesTheDefaultReport) {
  plat::ScriptedAnswerer answers;
  auto* form = new TForm(Application);
  auto* button = new TButton(form);
  button->SetParent(form);
  button->OnClick = [](TObject*) { throw EConvertError("'x' is not a valid integer value"); };
  form->Show();
  // Returns normally although the handler throws: the error ends in the default report, which adds
  // the full stop, and the form stays open.
  plat::SimulateClick(button, 3, 3);
  ASSERT_EQ(answers.asked.size(), 1u);
  EXPECT_EQ(answers.asked[0].text, "'x' is not a valid integer value.");
  EXPECT_TRUE(form->Visible());
}

TEST_F(Forms, ScreenCentredFormAndScreenSize) {
  EXPECT_GT(Screen->Width(), 0);
  EXPECT_GT(Screen->Height(), 0);
  auto* form = new TForm(Application);
  // Overrides the 0, 0 given in SetBounds once the form is shown; the width and height are kept.
  // On a screen 1920 wide, Left would be (1920 - 640) / 2 = 640.
  form->SetPosition(poScreenCenter);
  form->SetBounds(0, 0, 640, 400);
  form->Show();
  EXPECT_EQ(form->Left(), (Screen->Width() - 640) / 2);
  EXPECT_EQ(form->Top(), (Screen->Height() - 400) / 2);
  EXPECT_EQ(Screen->ActiveForm(), form);
}

}  // namespace

namespace {

// A modal window and the stay-on-top wait window stay above the window that showed them, and
// offer the window manager only the border icons they have.
TEST_F(Forms, ModalAndWaitWindowsStayAboveTheirOwnerWithTheirOwnBorderIcons) {
  auto* main = new TForm(Application);
  main->Show();
  auto* wait = new TForm(Application);
  wait->SetBorderStyle(bsSingle);
  wait->SetBorderIcons(TBorderIcons{});
  wait->SetFormStyle(fsStayOnTop);
  auto* credits = new TForm(Application);
  credits->SetBorderStyle(bsSingle);
  credits->SetBorderIcons(TBorderIcons{biSystemMenu});
  auto* timer = new TTimer(credits);
  timer->SetInterval(10);
  // The checks sit in the timer because ShowModal blocks, and the credits window is on top of the
  // main form only while it runs.
  timer->OnTimer = [&](TObject*) {
    timer->SetEnabled(false);
    EXPECT_EQ(plat::qt::WindowOwner(credits), main);
    EXPECT_TRUE(plat::qt::AsksForTitleBar(credits));
    // Shown from the modal window, the wait window stays above that one.
    wait->Show();
    EXPECT_EQ(plat::qt::WindowOwner(wait), credits);
    wait->Hide();
    // Processing messages right after gives the window its chance to come back before the state is
    // read.
    plat::qt::MinimiseWindow(credits);
    Application->ProcessMessages();
    EXPECT_FALSE(plat::qt::WindowMinimised(credits)) << "a modal window comes back";
    credits->Close();
  };
  credits->ShowModal();
  EXPECT_EQ(plat::qt::WindowOwner(main), nullptr);

  wait->Show();
  // The owner is chosen anew at each show: it was the credits window while that was modal, and is
  // the main form now.
  EXPECT_EQ(plat::qt::WindowOwner(wait), main);
  EXPECT_FALSE(plat::qt::AsksForTitleBar(wait)) << "no title bar, so no buttons on it";
  plat::qt::MinimiseWindow(wait);
  Application->ProcessMessages();
  // This window is not modal, yet it too comes back after being minimised.
  EXPECT_FALSE(plat::qt::WindowMinimised(wait));
  wait->Hide();
}

}  // namespace
