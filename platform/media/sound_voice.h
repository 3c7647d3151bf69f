// Private to platform/media: a sound file loaded for the program's one audio device, and the
// device itself. SDL stays in the .cpp files.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace plat {

// The device's output format: what every sound is converted to before it reaches the device.
struct AudioDeviceFormat {
  int rate = 0;
  int channels = 0;
};

// Opens the program's audio device if it is not open yet (the default one of the desktop, or
// SDL's dummy driver when none opens) and tells its format. Raises EMCIDeviceError when not
// even the dummy driver opens.
AudioDeviceFormat OpenAudioDevice();
// The audio driver in use ("" before the device is open).
std::string AudioDriverName();

// One sound, decoded by SDL's WAV loader and converted on the way to the device. All state
// that the audio thread touches lives behind the device's audio lock; the methods take it.
class SoundVoice {
 public:
  // Loads the file (a UTF-8 path) and joins the device's voices, stopped at the start. Raises
  // EMCIDeviceError with the audio layer's message when the file cannot be played.
  explicit SoundVoice(const std::string& path);
  ~SoundVoice();
  SoundVoice(const SoundVoice&) = delete;
  SoundVoice& operator=(const SoundVoice&) = delete;

  // Frames and rate of the file itself.
  std::int64_t Frames() const;
  int Rate() const;
  // Frames of the file the device has consumed; never past Frames().
  std::int64_t Played() const;
  bool Playing() const;
  bool AtEnd() const;

  // Starts or resumes from the current place (at the end there is nothing left to play).
  void Play();
  // Holds the current place.
  void Halt();
  // Back to the start, halted.
  void Rewind();

  struct State;

 private:
  State* state_;  // owned; handed to the device's list of voices
};

}  // namespace plat
