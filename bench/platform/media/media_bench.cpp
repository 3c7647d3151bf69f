// The media player's costs a reader waits for: opening a sound (against SDL's WAV loader alone
// on the same file; target at most 3 times) and reading the position (target under 1 us).
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "bench/support/take_turns.h"
#include "platform/media/media_player.h"

namespace {

// A 10 MB sound as the reference's sounds are made: 16-bit PCM, here stereo at 44100 Hz (about
// 59 s), a tone with some noise so that no page of it is blank.
const std::string& TenMegabyteWav() {
  static const std::string path = [] {
    std::string p = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") +
                    "/quiltara-bench-10mb.wav";
    const std::uint32_t data_bytes = 10u * 1024 * 1024;
    std::string b = "RIFF";
    auto u32 = [&](std::uint32_t v) {
      for (int i = 0; i < 4; ++i) b.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    auto u16 = [&](std::uint16_t v) {
      b.push_back(static_cast<char>(v & 0xFF));
      b.push_back(static_cast<char>(v >> 8));
    };
    u32(36 + data_bytes);
    b += "WAVEfmt ";
    u32(16);
    u16(1);
    u16(2);
    u32(44100);
    u32(44100 * 4);
    u16(4);
    u16(16);
    b += "data";
    u32(data_bytes);
    std::uint32_t noise = 12345;
    for (std::uint32_t i = 0; i < data_bytes / 2; ++i) {
      noise = noise * 1103515245u + 12345u;
      double tone = 8000.0 * std::sin(static_cast<double>(i / 2) * 2 * 3.14159265 * 440 / 44100);
      auto s = static_cast<std::int16_t>(tone + static_cast<int>((noise >> 16) % 2000) - 1000);
      u16(static_cast<std::uint16_t>(s));
    }
    std::ofstream(p, std::ios::binary) << b;
    return p;
  }();
  return path;
}

std::unique_ptr<TMediaPlayer> OpenPlayer() {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  auto mp = std::make_unique<TMediaPlayer>(nullptr);
  mp->SetFileName(TenMegabyteWav().c_str());
  mp->Open();  // opens the device once, outside the timing
  mp->SetTimeFormat(tfMilliseconds);
  return mp;
}

void PlainLoad() {
  SDL_AudioSpec spec;
  Uint8* data = nullptr;
  Uint32 bytes = 0;
  if (SDL_LoadWAV(TenMegabyteWav().c_str(), &spec, &data, &bytes) == nullptr) std::abort();
  benchmark::DoNotOptimize(data);
  SDL_FreeWAV(data);
}

void BM_LoadWavAlone(benchmark::State& state) {
  for (auto _ : state) PlainLoad();
}
BENCHMARK(BM_LoadWavAlone)->Unit(benchmark::kMillisecond);

// Open, with the close of the sound the previous open left (what a reader's next sound costs).
void BM_Open(benchmark::State& state) {
  auto mp = OpenPlayer();
  for (auto _ : state) mp->Open();
}
BENCHMARK(BM_Open)->Unit(benchmark::kMillisecond);

// The target: the loader alone and the player's Open take turns in each iteration, the first
// alternating, so that a slow spell of the shared machine weighs on both alike. The loader's
// turn frees what it loaded, as the player's turn frees the previous sound.
void BM_OpenRatio(benchmark::State& state) {
  auto mp = OpenPlayer();
  bench::TakeTurns(
      state, "open", [&] { mp->Open(); }, "load", [] { PlainLoad(); });
}
BENCHMARK(BM_OpenRatio)->UseManualTime()->Unit(benchmark::kMillisecond);

// Position while the sound plays, so the audio thread takes the same lock meanwhile.
void BM_Position(benchmark::State& state) {
  auto mp = OpenPlayer();
  mp->Play();
  for (auto _ : state) benchmark::DoNotOptimize(mp->Position());
  mp->Close();
}
BENCHMARK(BM_Position)->Unit(benchmark::kNanosecond);

}  // namespace
