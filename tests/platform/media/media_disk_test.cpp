// What reaches the device, through SDL's disk driver: the device's own format (32-bit float,
// stereo, 44100 Hz) written raw into a file.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/media/media_player.h"
#include "platform/media/sound_voice.h"
#include "tests/platform/media/wav_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

class DiskDevice : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", dir.File("device.raw").c_str(), 1);
    mp = std::make_unique<TMediaPlayer>(nullptr);
    mp->SetAutoRewind(false);
  }
  void OpenBytes(const std::string& bytes) {
    mp->SetFileName(dir.Write("s.wav", bytes).c_str());
    mp->Open();
    ASSERT_EQ(plat::AudioDriverName(), "disk");
    plat::AudioDeviceFormat f = plat::OpenAudioDevice();
    ASSERT_EQ(f.channels, 2);
    ASSERT_EQ(f.rate, 44100);
  }
  // Plays to the end and gives every stereo frame the device was handed so far.
  std::vector<float> PlayToEnd() {
    mp->Play();
    EXPECT_TRUE(WaitFor([&] { return mp->Position() == mp->Length(); }));
    Sleep(60);  // the driver writes a buffer after the callback filled it
    std::ifstream in(dir.File("device.raw"), std::ios::binary);
    std::string raw((std::istreambuf_iterator<char>(in)), {});
    std::vector<float> samples(raw.size() / sizeof(float));
    std::memcpy(samples.data(), raw.data(), samples.size() * sizeof(float));
    return samples;
  }

  TempDir dir;
  std::unique_ptr<TMediaPlayer> mp;
};

// Where the sound starts: the device ran silent before Play.
std::size_t FirstSound(const std::vector<float>& s) {
  std::size_t i = 0;
  while (i < s.size() && s[i] == 0.0f) ++i;
  return i - i % 2;
}

TEST_F(DiskDevice, SixteenBitStereoReachesTheDeviceSampleForSample) {
  // Left and right differ, and no sample is 0, so the start is plain to see.
  std::vector<std::int16_t> file;
  const int frames = 4410;
  for (int i = 0; i < frames; ++i) {
    file.push_back(static_cast<std::int16_t>(((i * 37) % 60000) - 30001));
    file.push_back(static_cast<std::int16_t>(-(i % 1000) - 1));
  }
  file[1] = -32768;
  file[2] = 32767;
  OpenBytes(WavBytes(2, 44100, 16, Samples16(file)));
  std::vector<float> got = PlayToEnd();
  std::size_t at = FirstSound(got);
  ASSERT_GE(got.size(), at + file.size());
  for (std::size_t i = 0; i < file.size(); ++i)
    ASSERT_EQ(got[at + i] * 32768.0f, static_cast<float>(file[i])) << "sample " << i;
  // Then silence again.
  for (std::size_t i = at + file.size(); i < got.size(); ++i) ASSERT_EQ(got[i], 0.0f) << i;
}

TEST_F(DiskDevice, EightBitMonoReachesBothChannelsSampleForSample) {
  // The top value on even frames, every odd value on odd ones, and the bottom once; the first
  // frame is not the silent 128, so the start is plain to see.
  std::string file;
  for (int i = 0; i < 4410; ++i) file.push_back(static_cast<char>(i % 2 == 0 ? 255 : i % 256));
  file[3] = 0;
  OpenBytes(WavBytes(1, 44100, 8, file));
  std::vector<float> got = PlayToEnd();
  std::size_t at = FirstSound(got);
  ASSERT_GE(got.size(), at + 2 * file.size());
  for (std::size_t i = 0; i < file.size(); ++i) {
    float want = static_cast<float>(static_cast<unsigned char>(file[i])) - 128.0f;
    ASSERT_EQ(got[at + 2 * i] * 128.0f, want) << "frame " << i;
    ASSERT_EQ(got[at + 2 * i + 1] * 128.0f, want) << "frame " << i;
  }
}

TEST_F(DiskDevice, CloseWhilePlayingSilencesTheDeviceAtOnce) {
  std::string tone;
  for (int i = 0; i < 44100 * 2; ++i) tone.push_back(static_cast<char>(i % 2 ? 200 : 56));
  OpenBytes(WavBytes(1, 44100, 8, tone));
  mp->Play();
  Sleep(150);
  mp->Close();
  Sleep(150);
  std::ifstream in(dir.File("device.raw"), std::ios::binary);
  std::string raw((std::istreambuf_iterator<char>(in)), {});
  std::vector<float> got(raw.size() / sizeof(float));
  std::memcpy(got.data(), raw.data(), got.size() * sizeof(float));
  std::size_t sounding = 0;
  for (float f : got) sounding += f != 0.0f;
  // 150 ms of play and a buffer or two ahead: far less than the 2 s the file holds.
  EXPECT_GT(sounding, 0u);
  EXPECT_LT(sounding, 2u * 44100 * 300 / 1000);
}

}  // namespace
