// Sound files made by the tests: plain PCM WAV bytes with a known sample pattern, and a player
// whose device works on the driver the test chose.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <vector>

// A PCM (format 1) WAV file: channels interleaved, bits 8 (unsigned) or 16 (signed).
inline std::string WavBytes(int channels, int rate, int bits, const std::string& data) {
  std::string b;
  auto u32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  };
  auto u16 = [&](std::uint16_t v) {
    b.push_back(static_cast<char>(v & 0xFF));
    b.push_back(static_cast<char>(v >> 8));
  };
  int block = channels * bits / 8;
  b += "RIFF";
  u32(static_cast<std::uint32_t>(36 + data.size()));
  b += "WAVEfmt ";
  u32(16);
  u16(1);
  u16(static_cast<std::uint16_t>(channels));
  u32(static_cast<std::uint32_t>(rate));
  u32(static_cast<std::uint32_t>(rate * block));
  u16(static_cast<std::uint16_t>(block));
  u16(static_cast<std::uint16_t>(bits));
  b += "data";
  u32(static_cast<std::uint32_t>(data.size()));
  return b + data;
}

// 16-bit samples as little-endian bytes.
inline std::string Samples16(const std::vector<std::int16_t>& samples) {
  std::string d;
  for (std::int16_t s : samples) {
    auto u = static_cast<std::uint16_t>(s);
    d.push_back(static_cast<char>(u & 0xFF));
    d.push_back(static_cast<char>(u >> 8));
  }
  return d;
}

// Silence of the given frames (8-bit mono: one byte a frame).
inline std::string Silence8(int frames) {
  return std::string(static_cast<std::size_t>(frames), static_cast<char>(0x80));
}

// Waits until done() holds, at most limit; true when it did. The limit is generous: on a
// loaded machine the audio thread may start late, and a pass ends the wait at once.
inline bool WaitFor(const std::function<bool()>& done,
                    std::chrono::milliseconds limit = std::chrono::milliseconds(10000)) {
  auto end = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

inline void Sleep(int ms) {
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}
