#include "platform/media/media_player.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/media/sound_voice.h"
#include "tests/platform/media/wav_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

class Player : public ::testing::Test {
 protected:
  void SetUp() override {
    // The fallback is what CI gets; the test asks for it outright so a desktop's own sound
    // device stays quiet.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    mp = std::make_unique<TMediaPlayer>(nullptr);
  }
  // Opens a file written into the test's folder.
  void OpenBytes(const std::string& name, const std::string& bytes) {
    mp->SetFileName(dir.Write(name, bytes).c_str());
    mp->Open();
    mp->SetTimeFormat(tfMilliseconds);
  }
  // A 8-bit mono sound of ms milliseconds at 8000 Hz.
  void OpenTone(int ms) { OpenBytes("tone.wav", WavBytes(1, 8000, 8, std::string(ms * 8, 'x'))); }

  TempDir dir;
  std::unique_ptr<TMediaPlayer> mp;
};

TEST_F(Player, LengthOfFilesOfKnownLength) {
  struct Case {
    const char* what;
    int channels, rate, bits, frames;
    int ms;
  };
  const Case cases[] = {
      {"empty", 1, 8000, 16, 0, 0},
      {"one second, 16-bit mono", 1, 8000, 16, 8000, 1000},
      {"one second, 16-bit stereo", 2, 44100, 16, 44100, 1000},
      // 3 min 7.9 s of silence at a low rate.
      {"3:07.9, 8-bit", 1, 1000, 8, 187900, 187900},
      // Milliseconds are cut, not rounded.
      {"999.875 ms", 1, 8000, 8, 7999, 999},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string data(static_cast<std::size_t>(c.frames * c.channels * c.bits / 8), '\0');
    OpenBytes("len.wav", WavBytes(c.channels, c.rate, c.bits, data));
    EXPECT_EQ(mp->Length(), c.ms);
    EXPECT_EQ(mp->Position(), 0);
  }
}

// Every format SDL's loader reads opens through the converter: sox writes each one.
TEST_F(Player, OpensTheFormatsOfTheWavLoader) {
  if (std::system("sox --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "sox is missing";
  struct Case {
    const char* what;
    const char* options;
  };
  const Case cases[] = {
      {"8-bit", "-b 8 -e unsigned-integer"},
      {"16-bit", "-b 16"},
      {"32-bit", "-b 32 -e signed-integer"},
      {"float", "-b 32 -e floating-point"},
      {"A-law", "-e a-law"},
      {"mu-law", "-e mu-law"},
      {"IMA ADPCM", "-e ima-adpcm"},
      {"MS ADPCM", "-e ms-adpcm"},
  };
  for (const Case& c : cases) {
    for (int channels : {1, 2}) {
      SCOPED_TRACE(std::string(c.what) + (channels == 1 ? " mono" : " stereo"));
      std::string file = dir.File("f.wav");
      std::string cmd = "sox -n -r 8000 -c " + std::to_string(channels) + " " + c.options + " " +
                        file + " synth 0.5 sine 440 2>/dev/null";
      ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
      mp->SetFileName(file.c_str());
      mp->Open();
      // ADPCM pads its last block; the rest hold the samples exactly.
      EXPECT_GE(mp->Length(), 500);
      EXPECT_LE(mp->Length(), 520);
      mp->Play();
      EXPECT_TRUE(WaitFor([&] { return mp->Position() > 0; }));
      mp->Close();
    }
  }
}

TEST_F(Player, FilesThatCannotPlayRaiseTheAudioLayersTextAndLeaveNoDevice) {
  struct Case {
    const char* what;
    std::string bytes;  // empty: no file at all
    const char* message_part;
  };
  std::string whole = WavBytes(1, 8000, 16, std::string(1600, '\1'));
  const Case cases[] = {
      {"missing", "", "open"},
      {"text named .wav", "just some words, not a sound\r\n", "RIFF"},
      {"cut inside its header", whole.substr(0, 30), "chunk"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OpenBytes("good.wav", whole);  // a device still open is closed first
    std::string file = dir.File("bad.wav");
    std::remove(file.c_str());
    if (!c.bytes.empty()) dir.Write("bad.wav", c.bytes);
    mp->SetFileName(file.c_str());
    try {
      mp->Open();
      ADD_FAILURE() << "opened";
    } catch (const EMCIDeviceError& e) {
      EXPECT_NE(e.Message().find(c.message_part), AnsiString::npos) << e.Message();
    }
    EXPECT_FALSE(mp->DeviceOpen());
    try {
      (void)mp->Length();
      ADD_FAILURE() << "Length without a device";
    } catch (const EMCIDeviceError& e) {
      EXPECT_EQ(e.Message(), "No MCI device open");
    }
    EXPECT_EQ(mp->Position(), 0);
    EXPECT_THROW(mp->Play(), EMCIDeviceError);
    EXPECT_NO_THROW(mp->Close());
  }
}

TEST_F(Player, PlaysInRealTimeAndStopsAtTheEnd) {
  for (bool auto_rewind : {false, true}) {
    SCOPED_TRACE(auto_rewind ? "AutoRewind on" : "AutoRewind off");
    mp->SetAutoRewind(auto_rewind);
    OpenTone(400);
    auto start = std::chrono::steady_clock::now();
    mp->Play();  // returns at once
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(100));
    Sleep(200);
    // The device runs about one buffer (23 ms) ahead of the clock.
    int at = mp->Position();
    EXPECT_GE(at, 120);
    EXPECT_LE(at, 330);
    if (!auto_rewind) {
      EXPECT_TRUE(WaitFor([&] { return mp->Position() == 400; })) << mp->Position();
      Sleep(60);
      EXPECT_EQ(mp->Position(), 400);
      // At the end Play has nothing left to play.
      mp->Play();
      Sleep(60);
      EXPECT_EQ(mp->Position(), 400);
    } else {
      EXPECT_TRUE(WaitFor([&] { return mp->Position() == 0; })) << mp->Position();
      Sleep(60);
      EXPECT_EQ(mp->Position(), 0);
      mp->Play();  // again from the start
      EXPECT_TRUE(WaitFor([&] { return mp->Position() > 0; }));
    }
    mp->Close();
  }
}

TEST_F(Player, PauseResumeStopAndRewind) {
  mp->SetAutoRewind(false);
  OpenTone(2000);
  mp->Play();
  Sleep(150);
  mp->Pause();
  int paused = mp->Position();
  EXPECT_GT(paused, 0);
  Sleep(100);
  EXPECT_EQ(mp->Position(), paused);
  // Pause again resumes.
  mp->Pause();
  EXPECT_TRUE(WaitFor([&] { return mp->Position() > paused; }));
  // Play after a pause resumes too, from where it paused.
  mp->Pause();
  paused = mp->Position();
  mp->Play();
  Sleep(80);
  EXPECT_GT(mp->Position(), paused);
  EXPECT_LT(mp->Position(), paused + 250);
  // Stop holds the place; Play goes on from it.
  mp->Stop();
  int stopped = mp->Position();
  Sleep(100);
  EXPECT_EQ(mp->Position(), stopped);
  // Pause while stopped does not start.
  mp->Pause();
  Sleep(60);
  EXPECT_EQ(mp->Position(), stopped);
  mp->Play();
  Sleep(80);
  EXPECT_GT(mp->Position(), stopped);
  // Rewind seeks to the start and stops.
  mp->Rewind();
  EXPECT_EQ(mp->Position(), 0);
  Sleep(80);
  EXPECT_EQ(mp->Position(), 0);
}

TEST_F(Player, CloseWhilePlayingReleasesTheDevice) {
  OpenTone(2000);
  mp->Play();
  Sleep(50);
  mp->Close();
  EXPECT_FALSE(mp->DeviceOpen());
  EXPECT_EQ(mp->Position(), 0);
  EXPECT_THROW((void)mp->Length(), EMCIDeviceError);
  EXPECT_NO_THROW(mp->Close());
  // The next open starts from the beginning.
  OpenTone(2000);
  EXPECT_EQ(mp->Position(), 0);
  // Destroying a playing player is a close too.
  mp->Play();
  Sleep(30);
  mp.reset();
}

// Made before the device, so freed after it when the program ends, as a window that the
// program frees late would be.
std::unique_ptr<TMediaPlayer> g_outliving;

TEST_F(Player, APlayerFreedAfterTheDeviceClosedAtExitEndsCleanly) {
  OpenTone(2000);
  mp->Play();
  g_outliving = std::move(mp);
  // The check is the process's clean exit under the address sanitizer.
}

TEST_F(Player, FallsBackToTheDummyDriverWhenNoDeviceOpens) {
  // A driver that cannot open: the device still opens, on the dummy driver.
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  OpenTone(100);
  EXPECT_EQ(plat::AudioDriverName(), "dummy");
  mp->Play();
  EXPECT_TRUE(WaitFor([&] { return mp->Position() > 0; }));
}

}  // namespace
