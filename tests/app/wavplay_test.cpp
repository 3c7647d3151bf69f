// The sound window: showing and playing, the player's buttons and the clock, export, closing.
#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include "tests/app/app_env.h"

namespace {

using appenv::Answers;

// A mono 8-bit PCM WAV of the given length, holding a rising saw so that no two files of
// different lengths share their bytes.
std::string Wav(long long milliseconds, unsigned rate = 8000) {
  // One byte per frame: 300 ms at 8000 gives 2400 frames, and 187900 ms at 1000 gives 187900. A
  // length of 0 gives a valid header with no sound data.
  const unsigned frames = static_cast<unsigned>(milliseconds * rate / 1000);
  // WAV header numbers are stored with the lowest byte first.
  auto u32 = [](unsigned v) {
    return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
  };
  auto u16 = [](unsigned v) { return std::string{char(v), char(v >> 8)}; };
  // The header is 44 bytes long. The RIFF size leaves out its own first 8 bytes, hence 36 plus the
  // data. With one byte per frame, the byte rate equals the sample rate and the block size is 1.
  std::string w = "RIFF" + u32(36 + frames) + "WAVEfmt " + u32(16) + u16(1) + u16(1) + u32(rate) +
                  u32(rate) + u16(1) + u16(8) + "data" + u32(frames);
  // Runs from 96 to 159 around 128, the silent level of 8-bit sound, and starts over every 64
  // frames.
  for (unsigned i = 0; i < frames; ++i) w += char(128 + (i % 64) - 32);
  return w;
}

std::vector<std::string> FilesIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder))
    names.push_back(e.path().filename().string());
  // A directory is listed in no fixed order; sorting lets the tests compare with a plain list.
  std::sort(names.begin(), names.end());
  return names;
}

class WavPlay : public appenv::AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    form_ = formWavPlay;
    // A short sound for the tests that name no other; the tests that need time to act replace it
    // with a longer one.
    form_->FFileName = folder_.Write("som.wav", Wav(300));
  }
  // Save dialogs are recorded in the same list, so the message boxes have to be picked out.
  std::vector<plat::Question> Messages() const {
    std::vector<plat::Question> boxes;
    for (const auto& q : Answers().asked)
      if (q.kind == plat::DialogKind::MessageBox) boxes.push_back(q);
    return boxes;
  }
  // The last question asked is the one error report of the export.
  void ExpectExportError() {
    // Calling back() on an empty list is undefined.
    ASSERT_FALSE(Answers().asked.empty());
    const plat::Question& q = Answers().asked.back();
    EXPECT_EQ(q.kind, plat::DialogKind::MessageBox);
    EXPECT_EQ(q.text, "Erro ao salvar arquivo");
    EXPECT_EQ(q.caption, "Quiltara");
    EXPECT_EQ(q.flags, 0x2010u);
    // Counts over the whole list, so that a second report earlier in the same export fails too.
    int errors = 0;
    for (const auto& a : Answers().asked) errors += a.text == "Erro ao salvar arquivo";
    EXPECT_EQ(errors, 1);
  }

  // Shows the window modally as the main window does, runs `during` inside the modal loop,
  // then closes the window with its button.
  void ShowAndRun(const std::function<void()>& during) {
    // Switched off so that ShowModal really runs its loop instead of being answered, and put back
    // to its former value afterwards.
    const bool answered = Answers().answer_modal_shows;
    Answers().answer_modal_shows = false;
    TTimer step(nullptr);
    // Kept off until the handler is in place.
    step.SetEnabled(false);
    step.SetInterval(1);
    step.OnTimer = [&](TObject*) {
      // Must come first: `during` may process messages itself, and a timer still running every
      // millisecond would enter this handler again.
      step.SetEnabled(false);
      during();
      // Reached even when an ASSERT in `during` fails, since that only returns from the inner
      // function. Without the click ShowModal would not come back.
      form_->bVoltar->Click();
    };
    step.SetEnabled(true);
    form_->ShowModal();
    Answers().answer_modal_shows = answered;
  }
  // Runs messages (the clock's ticks among them) until `done` holds or two seconds have passed.
  static bool RunUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 200 && !done(); ++i) {
      Application->ProcessMessages();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Asks once more after the last round, so `done` must be a condition that can be evaluated
    // repeatedly.
    return done();
  }
  // Sleeps without processing messages, so no clock tick is handled meanwhile.
  static void Wait(int milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
  }

  TformWavPlay* form_ = nullptr;
  // Sounds to play go here and exports go to out_, so a listing of out_ shows just what an export
  // left.
  TempDir folder_;
  TempDir out_;
};

TEST(WavPlayClock, MinutesAndSecondsCutNotRoundedAndNeverWrappedIntoHours) {
  // 187900 ms is 187 whole seconds, so 3 minutes and 7. 3665 seconds is 61 minutes and 5, with no
  // hour split off, and from 100 minutes on the field grows to three digits.
  const struct {
    long long ms;
    const char* text;
  } cases[] = {
      {0, "00:00"},      {999, "00:00"},     {59999, "00:59"},    {60000, "01:00"},
      {187900, "03:07"}, {3665000, "61:05"}, {6000000, "100:00"}, {6059999, "100:59"},
  };
  for (const auto& c : cases) EXPECT_EQ(ClockText(c.ms), c.text) << c.ms;
}

// The buttons offered while stopped, playing and paused, in that order. The tests read the
// player's state from them.
const TButtonSet kPlay{btPlay}, kPauseStop{btPause, btStop}, kPlayStop{btPlay, btStop};

TEST_F(WavPlay, AShowPlaysTheSoundAtOnceWithTheClockAndThePlayer) {
  // The low rate keeps more than three minutes of sound to 187944 bytes; at 8000 it would be about
  // 1.5 million.
  form_->FFileName = folder_.Write("longo.wav", Wav(187900, 1000));  // 3 min 7.9 s
  TBitmap bar;
  bar.SetSize(7, 5);
  // An odd size that is easy to recognise: both pictures of the sound window must take it over
  // from the main window's bottom bar on showing.
  main_->iBottom->Picture()->SetBitmap(&bar);
  ShowAndRun([&] {
    EXPECT_EQ(form_->FTotalTime, "03:07");
    EXPECT_EQ(form_->lTime->Caption(), "00:00 / 03:07");
    EXPECT_TRUE(form_->mpWav->Visible());
    EXPECT_EQ(form_->mpWav->Width(), 129);
    EXPECT_EQ(form_->mpWav->Height(), 49);
    EXPECT_EQ(form_->mpWav->EnabledButtons(), kPauseStop);
    EXPECT_TRUE(form_->timerClock->Enabled());
    // The position may still be 0 right after the show, so this polls instead of checking once.
    EXPECT_TRUE(RunUntil([&] { return form_->mpWav->Position() > 0; })) << "it plays";
    EXPECT_EQ(form_->lImagemTitulo->Width(), 339);
    for (TImage* image : {form_->iBottom, form_->iTop}) {
      EXPECT_EQ(image->Picture()->Width(), 7) << image->Name();
      EXPECT_EQ(image->Picture()->Height(), 5) << image->Name();
    }
  });
  main_->iBottom->Picture()->SetGraphic(nullptr);
  EXPECT_FALSE(form_->Visible());
  EXPECT_FALSE(form_->timerClock->Enabled());
  EXPECT_FALSE(form_->mpWav->DeviceOpen());
  EXPECT_TRUE(Messages().empty());
}

TEST_F(WavPlay, PauseResumesWhereItStoppedAndStopRewinds) {
  form_->FFileName = folder_.Write("longo.wav", Wav(187900, 1000));
  ShowAndRun([&] {
    TMediaPlayer* player = form_->mpWav;
    // Lets the sound get past the start, so that resuming and rewinding can be told apart below.
    ASSERT_TRUE(RunUntil([&] { return player->Position() >= 50; }));
    player->ClickButton(btPause);
    EXPECT_EQ(player->EnabledButtons(), kPlayStop);
    const int paused_at = player->Position();
    Wait(60);
    EXPECT_EQ(player->Position(), paused_at) << "paused";

    player->ClickButton(btPlay);
    EXPECT_EQ(player->EnabledButtons(), kPauseStop);
    EXPECT_TRUE(RunUntil([&] { return player->Position() > paused_at; })) << "resumed";
    EXPECT_GE(player->Position(), paused_at) << "not from the start";

    player->ClickButton(btStop);
    EXPECT_EQ(player->EnabledButtons(), kPlay);
    EXPECT_EQ(player->Position(), 0);
    Wait(60);
    EXPECT_EQ(player->Position(), 0) << "stopped";
    // Called by hand because Wait handled no ticks; the caption could otherwise still be the one
    // from before the stop.
    form_->timerClockTimer(form_->timerClock);
    EXPECT_EQ(form_->lTime->Caption(), "00:00 / 03:07");
  });
}

TEST_F(WavPlay, TheClockRewindsAtTheEndAndPlayStartsAgain) {
  // The second sound has no data at all, so its end is reached without the position ever moving.
  for (long long length : {300, 0}) {
    SCOPED_TRACE(length);
    form_->FFileName = folder_.Write("curto.wav", Wav(length));
    ShowAndRun([&] {
      TMediaPlayer* player = form_->mpWav;
      // The window's own clock ticks find the end.
      ASSERT_TRUE(RunUntil([&] { return player->EnabledButtons() == kPlay; }));
      EXPECT_EQ(player->Position(), 0);
      // 300 ms is cut to zero whole seconds, so both sounds show the same total.
      EXPECT_EQ(form_->lTime->Caption(), "00:00 / 00:00");
      EXPECT_TRUE(form_->timerClock->Enabled()) << "the clock keeps running";
      // An empty sound can never reach a position above 0, which the check below waits for.
      if (length == 0) return;

      player->ClickButton(btPlay);
      EXPECT_TRUE(RunUntil([&] { return player->Position() > 0; }));
      EXPECT_LT(player->Position(), 300) << "from the start";
    });
  }
}

TEST_F(WavPlay, ClosingWhilePlayingStopsAndTheNextShowStartsFromTheBeginning) {
  form_->FFileName = folder_.Write("longo.wav", Wav(187900, 1000));
  int reached = 0;
  ShowAndRun([&] {
    // Playing on for 250 ms leaves a clear gap to the position the next show has when its first
    // step runs.
    ASSERT_TRUE(RunUntil([&] { return form_->mpWav->Position() >= 250; }));
    reached = form_->mpWav->Position();
  });
  EXPECT_FALSE(form_->mpWav->DeviceOpen());
  EXPECT_EQ(form_->mpWav->Position(), 0);
  ShowAndRun([&] { EXPECT_LT(form_->mpWav->Position(), reached); });
}

TEST_F(WavPlay, ASoundThatCannotPlayLeavesThePlayerHiddenWithoutAMessage) {
  const std::pair<const char*, std::string> cases[] = {
      {"missing", folder_.File("nenhum.wav")},
      {"not a sound", folder_.Write("texto.wav", "isto não é um som")},
  };
  for (const auto& [what, file] : cases) {
    SCOPED_TRACE(what);
    form_->FFileName = file;
    // The old caption and the visible player are planted, so the checks below prove that the show
    // resets them.
    form_->lTime->SetCaption("01:02 / 03:04");  // another sound's clock
    form_->mpWav->Show();
    ShowAndRun([&] {
      EXPECT_FALSE(form_->mpWav->Visible());
      EXPECT_EQ(form_->lTime->Caption(), "00:00 / 00:00");
      EXPECT_FALSE(form_->timerClock->Enabled());
      EXPECT_EQ(form_->lImagemTitulo->Width(), 339);
    });
  }
  EXPECT_TRUE(Messages().empty());
}

TEST_F(WavPlay, AClockTickThatFailsStopsTheClock) {
  // No device is open, so the length cannot be read.
  form_->FTotalTime = "03:07";
  // Switched on by hand, since no show has started it; the tick has to turn it off.
  form_->timerClock->SetEnabled(true);
  form_->timerClockTimer(form_->timerClock);
  // The failing tick still writes the caption, with a position of zero and the total already
  // stored.
  EXPECT_EQ(form_->lTime->Caption(), "00:00 / 03:07");
  EXPECT_FALSE(form_->timerClock->Enabled());
}

TEST_F(WavPlay, ExportWhilePlayingCopiesTheWholeSound) {
  form_->FFileName = folder_.Write("longo.wav", Wav(187900, 1000));
  ShowAndRun([&] {
    ASSERT_TRUE(RunUntil([&] { return form_->mpWav->Position() > 0; }));
    // Queued before the click, because the export asks for its file name during it.
    Answers().PushFileName(out_.File("copia.wav"));
    form_->bExportClick(form_->bExport);
    EXPECT_GT(form_->mpWav->Position(), 0);
    EXPECT_EQ(form_->mpWav->EnabledButtons(), kPauseStop) << "still playing";
  });
  EXPECT_TRUE(Messages().empty());
  // Compares the complete file, so a copy begun at the current playing position would fail.
  EXPECT_EQ(out_.Read("copia.wav"), Wav(187900, 1000));
}

TEST_F(WavPlay, ExportCopiesTheSoundByteForByteUnderTheChosenName) {
  Answers().PushFileName(out_.File("copia"));  // the dialog adds "wav"
  form_->bExportClick(form_->bExport);
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(out_.Read("copia.wav"), Wav(300));
  EXPECT_EQ(FilesIn(out_.Path()), std::vector<std::string>{"copia.wav"}) << "nothing left over";

  // The dialog is not primed: it opens with the name of the previous export.
  Answers().PushCancel();
  // Cancelled on purpose: this export is run just to see what the dialog opens with.
  form_->bExportClick(form_->bExport);
  ASSERT_EQ(Answers().asked.back().kind, plat::DialogKind::SaveDialog);
  EXPECT_EQ(Answers().asked.back().file_name, out_.File("copia.wav"));
  EXPECT_EQ(Answers().asked.back().filter, "Som WAV|*.wav");
}

TEST_F(WavPlay, ExportOverAnExistingFileReplacesItWhole) {
  // The longer file has 16044 bytes against 2444, so writing over it without cutting it would
  // leave a tail. In the second row source and target are the same file, which must not be emptied
  // before it has been read.
  const std::pair<const char*, std::string> cases[] = {
      {"a longer file", out_.Write("velho.wav", Wav(2000))},
      {"the sound itself", form_->FFileName},
  };
  for (const auto& [what, target] : cases) {
    SCOPED_TRACE(what);
    // Leaves just this round's questions to count.
    Answers().asked.clear();
    Answers().PushFileName(target);
    Answers().Push(plat::Answer{IDYES, {}, 1});  // replace it
    form_->bExportClick(form_->bExport);
    ASSERT_EQ(Answers().asked.size(), 2u) << "the dialog and its overwrite question, no error";
    EXPECT_EQ(folder_.Read("som.wav"), Wav(300)) << "the source is intact";
    std::ifstream in(target, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), Wav(300));
  }
  // Both folders hold their one file and no temporary copy.
  EXPECT_EQ(FilesIn(folder_.Path()), std::vector<std::string>{"som.wav"});
  EXPECT_EQ(FilesIn(out_.Path()), std::vector<std::string>{"velho.wav"});
}

TEST_F(WavPlay, AFailedExportReportsItAndLeavesNoFileBehind) {
  // The sound has gone: no target is made.
  std::filesystem::remove(folder_.File("som.wav"));
  Answers().PushFileName(out_.File("copia.wav"));
  form_->bExportClick(form_->bExport);
  // The missing source is found out only after a name was chosen, so the report follows the
  // dialog.
  ExpectExportError();
  EXPECT_TRUE(FilesIn(out_.Path()).empty());

  // The copy cannot take the target's place (a folder of that name): the partial copy goes and
  // the folder stays.
  folder_.Write("som.wav", Wav(300));
  std::filesystem::create_directory(out_.File("pasta.wav"));
  Answers().asked.clear();
  Answers().PushFileName(out_.File("pasta.wav"));
  // The folder already bears the chosen name, so the overwrite question comes first and is
  // answered with yes.
  Answers().Push(plat::Answer{IDYES, {}, 1});
  form_->bExportClick(form_->bExport);
  ExpectExportError();
  EXPECT_EQ(FilesIn(out_.Path()), std::vector<std::string>{"pasta.wav"});
  EXPECT_TRUE(std::filesystem::is_directory(out_.File("pasta.wav")));
}

TEST_F(WavPlay, ACancelledExportDoesNothing) {
  Answers().PushCancel();
  form_->bExportClick(form_->bExport);
  // The dialog is the one thing asked: cancelling is not reported as an error.
  ASSERT_EQ(Answers().asked.size(), 1u);
  EXPECT_EQ(Answers().asked[0].kind, plat::DialogKind::SaveDialog);
  EXPECT_TRUE(FilesIn(out_.Path()).empty());
}

}  // namespace
