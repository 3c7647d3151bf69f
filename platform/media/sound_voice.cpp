// The program's audio device and the sounds that play through it, over SDL2's audio subsystem.
// The device runs at one float format for every sound; SDL's converter brings each sound to it
// as it plays, so opening a file costs no more than loading it.
//
// The SDL library (and the sound libraries it brings) is loaded only when the first sound is
// opened: a program that plays none never pays for it at start-up.
#include "platform/media/sound_voice.h"

#include <SDL2/SDL.h>
#include <dlfcn.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/base/ansi_string.h"
#include "platform/media/media_player.h"

namespace plat {

struct SoundVoice::State {
  // Set once at load, read by both threads.
  Uint8* data = nullptr;
  Uint32 bytes = 0;
  int frame_bytes = 1;
  std::int64_t frames = 0;
  int rate = 0;
  SDL_AudioStream* stream = nullptr;
  // Under the audio lock.
  Uint32 offset = 0;           // bytes of the file handed to the converter
  std::int64_t delivered = 0;  // device frames handed to the device
  bool playing = false;
  bool flushed = false;  // the converter holds the file's last bytes
  bool ended = false;    // the device has taken everything
};

namespace {

constexpr const char* kSdlLibrary = "libSDL2-2.0.so.0";

// The SDL calls used here, resolved from the library at first use.
struct SdlApi {
// clang-format off
#define QUILTARA_SDL_CALLS(X)                                                 \
  X(SDL_AudioStreamAvailable) X(SDL_AudioStreamClear) X(SDL_AudioStreamFlush) \
  X(SDL_AudioStreamGet) X(SDL_AudioStreamPut) X(SDL_CloseAudioDevice)         \
  X(SDL_FreeAudioStream) X(SDL_FreeWAV) X(SDL_GetCurrentAudioDriver)          \
  X(SDL_GetError) X(SDL_InitSubSystem) X(SDL_LoadWAV_RW)                      \
  X(SDL_LockAudioDevice) X(SDL_NewAudioStream) X(SDL_OpenAudioDevice)         \
  X(SDL_PauseAudioDevice) X(SDL_QuitSubSystem) X(SDL_RWFromFile)              \
  X(SDL_SetHint) X(SDL_SetHintWithPriority) X(SDL_UnlockAudioDevice)
// clang-format on
#define QUILTARA_SDL_FIELD(name) decltype(&::name) name = nullptr;
  QUILTARA_SDL_CALLS(QUILTARA_SDL_FIELD)
#undef QUILTARA_SDL_FIELD
};

// Resolves every call from the library, loaded for good (it stays until the program ends);
// raises EMCIDeviceError naming the library and the loader's reason when it or a call is missing.
SdlApi LoadSdl() {
  std::string failure;
  void* library = ::dlopen(kSdlLibrary, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    const char* why = ::dlerror();
    failure = why != nullptr ? why : kSdlLibrary;
  }
  SdlApi api;
#define QUILTARA_SDL_RESOLVE(name)                                                 \
  if (failure.empty()) {                                                           \
    api.name = reinterpret_cast<decltype(api.name)>(::dlsym(library, #name));      \
    if (api.name == nullptr) failure = std::string(kSdlLibrary) + ": no " + #name; \
  }
  QUILTARA_SDL_CALLS(QUILTARA_SDL_RESOLVE)
#undef QUILTARA_SDL_RESOLVE
  if (!failure.empty())
    throw EMCIDeviceError("Sem a biblioteca de som ("_ansi + Utf8ToAnsi(failure) + ")"_ansi);
  return api;
}

// Loaded at the first call; a failed load is tried again at the next.
const SdlApi& Sdl() {
  static const SdlApi api = LoadSdl();
  return api;
}

constexpr int kDeviceRate = 44100;
constexpr int kDeviceChannels = 2;
constexpr int kDeviceFrameBytes = kDeviceChannels * static_cast<int>(sizeof(float));
// Source frames fed to the converter at a time.
constexpr Uint32 kChunkFrames = 2048;

// Set when the device has gone at exit: a player that outlives it (a window freed after the
// program's statics) then only frees its own memory.
bool g_device_gone = false;

struct Device {
  SDL_AudioDeviceID id = 0;
  std::vector<SoundVoice::State*> voices;  // under the audio lock
  std::vector<float> scratch;              // the audio thread's own
  bool subsystem = false;

  ~Device() {
    Shut();
    g_device_gone = true;
  }
  void Shut() {
    if (id != 0) Sdl().SDL_CloseAudioDevice(id);
    id = 0;
    if (subsystem) Sdl().SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystem = false;
  }
};

Device& TheDevice() {
  // Closed when the program ends.
  static Device device;
  return device;
}

// Fills len bytes of out from one voice through its converter; returns the bytes filled.
int FillFromVoice(SoundVoice::State& v, Uint8* out, int len) {
  int filled = 0;
  while (filled < len) {
    int want = len - filled;
    if (!v.flushed && Sdl().SDL_AudioStreamAvailable(v.stream) < want) {
      Uint32 left = v.bytes - v.offset;
      Uint32 chunk = std::min(left, kChunkFrames * static_cast<Uint32>(v.frame_bytes));
      if (chunk == 0 ||
          Sdl().SDL_AudioStreamPut(v.stream, v.data + v.offset, static_cast<int>(chunk)) != 0) {
        Sdl().SDL_AudioStreamFlush(v.stream);
        v.flushed = true;
      } else {
        v.offset += chunk;
      }
      continue;
    }
    int got = Sdl().SDL_AudioStreamGet(v.stream, out + filled, want);
    if (got <= 0) {
      if (v.flushed) {
        v.ended = true;
        v.playing = false;
      }
      break;
    }
    filled += got;
  }
  v.delivered += filled / kDeviceFrameBytes;
  return filled;
}

// The audio thread: mixes every playing voice into the device's buffer. Touches voices only.
void SDLCALL AudioCallback(void* user, Uint8* stream, int len) {
  auto& device = *static_cast<Device*>(user);
  std::memset(stream, 0, static_cast<size_t>(len));
  auto* out = reinterpret_cast<float*>(stream);
  std::size_t count = static_cast<std::size_t>(len) / sizeof(float);
  if (device.scratch.size() < count) return;  // the device's buffer never grows past its size
  for (SoundVoice::State* v : device.voices) {
    if (!v->playing) continue;
    auto* mix = device.scratch.data();
    int filled = FillFromVoice(*v, reinterpret_cast<Uint8*>(mix), len);
    std::size_t n = static_cast<std::size_t>(filled) / sizeof(float);
    for (std::size_t i = 0; i < n; ++i) out[i] += mix[i];
  }
}

bool TryOpen(Device& device) {
  if (Sdl().SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  device.subsystem = true;
  SDL_AudioSpec want{};
  want.freq = kDeviceRate;
  want.format = AUDIO_F32SYS;
  want.channels = kDeviceChannels;
  want.samples = 1024;
  want.callback = AudioCallback;
  want.userdata = &device;
  SDL_AudioSpec have{};
  // No changes allowed: SDL converts for the hardware itself, the callback always sees ours.
  device.id = Sdl().SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device.id == 0) {
    device.Shut();
    return false;
  }
  device.scratch.assign(static_cast<std::size_t>(have.size) / sizeof(float) + 1, 0.0f);
  Sdl().SDL_PauseAudioDevice(device.id, 0);
  return true;
}

class AudioLock {
 public:
  AudioLock() : id_(g_device_gone ? 0 : TheDevice().id) {
    if (id_ != 0) Sdl().SDL_LockAudioDevice(id_);
  }
  ~AudioLock() {
    if (id_ != 0) Sdl().SDL_UnlockAudioDevice(id_);
  }
  AudioLock(const AudioLock&) = delete;
  AudioLock& operator=(const AudioLock&) = delete;

 private:
  SDL_AudioDeviceID id_;
};

}  // namespace

AudioDeviceFormat OpenAudioDevice() {
  Device& device = TheDevice();
  if (device.id == 0) {
    // The program's own handlers stay: SDL here is for sound only.
    Sdl().SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (!TryOpen(device)) {
      // No device on this desktop (a build machine, a session without sound): play to
      // nowhere in real time, so that the player still behaves.
      Sdl().SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
      if (!TryOpen(device)) throw EMCIDeviceError(Utf8ToAnsi(Sdl().SDL_GetError()));
    }
  }
  return {kDeviceRate, kDeviceChannels};
}

std::string AudioDriverName() {
  if (TheDevice().id == 0) return "";
  const char* name = Sdl().SDL_GetCurrentAudioDriver();
  return name != nullptr ? name : "";
}

SoundVoice::SoundVoice(const std::string& path) : state_(new State) {
  std::unique_ptr<State> state(state_);
  AudioDeviceFormat format = OpenAudioDevice();
  SDL_AudioSpec spec{};
  const SdlApi& sdl = Sdl();
  if (sdl.SDL_LoadWAV_RW(sdl.SDL_RWFromFile(path.c_str(), "rb"), 1, &spec, &state->data,
                         &state->bytes) == nullptr)
    throw EMCIDeviceError(Utf8ToAnsi(Sdl().SDL_GetError()));
  state->frame_bytes =
      std::max(1, static_cast<int>(SDL_AUDIO_BITSIZE(spec.format) / 8) * spec.channels);
  state->frames = state->bytes / static_cast<Uint32>(state->frame_bytes);
  state->bytes = static_cast<Uint32>(state->frames) * static_cast<Uint32>(state->frame_bytes);
  state->rate = spec.freq;
  state->stream = Sdl().SDL_NewAudioStream(spec.format, spec.channels, spec.freq, AUDIO_F32SYS,
                                           static_cast<Uint8>(format.channels), format.rate);
  if (state->stream == nullptr) {
    AnsiString message = Utf8ToAnsi(Sdl().SDL_GetError());
    Sdl().SDL_FreeWAV(state->data);
    throw EMCIDeviceError(message);
  }
  {
    AudioLock lock;
    TheDevice().voices.push_back(state_);
  }
  state.release();
}

SoundVoice::~SoundVoice() {
  if (!g_device_gone) {
    AudioLock lock;
    auto& voices = TheDevice().voices;
    voices.erase(std::remove(voices.begin(), voices.end(), state_), voices.end());
  }
  Sdl().SDL_FreeAudioStream(state_->stream);
  Sdl().SDL_FreeWAV(state_->data);
  delete state_;
}

std::int64_t SoundVoice::Frames() const {
  return state_->frames;
}

int SoundVoice::Rate() const {
  return state_->rate;
}

std::int64_t SoundVoice::Played() const {
  AudioLock lock;
  if (state_->ended) return state_->frames;
  std::int64_t frames = state_->delivered * state_->rate / kDeviceRate;
  return std::min(frames, state_->frames);
}

bool SoundVoice::Playing() const {
  AudioLock lock;
  return state_->playing;
}

bool SoundVoice::AtEnd() const {
  AudioLock lock;
  return state_->ended;
}

void SoundVoice::Play() {
  AudioLock lock;
  if (!state_->ended) state_->playing = true;
}

void SoundVoice::Halt() {
  AudioLock lock;
  state_->playing = false;
}

void SoundVoice::Rewind() {
  AudioLock lock;
  Sdl().SDL_AudioStreamClear(state_->stream);
  state_->offset = 0;
  state_->delivered = 0;
  state_->flushed = false;
  state_->ended = false;
  state_->playing = false;
}

}  // namespace plat
