/*
 * Runs the player's state and its published properties on top of one sound voice that the control
 * owns. The voice exists only between Open and Close; Require guards the play commands and Length,
 * while Position answers 0 without one. The voice cannot tell a pause from a stop, so paused_
 * records it, and ActiveButtons combines the two to choose the buttons that react. A click passes
 * through ClickButton, the OnClick handler and DoAction before it reaches Play, Pause or Stop.
 */
#include "platform/media/media_player.h"

#include "platform/base/files.h"
#include "platform/media/sound_voice.h"
#include "platform/ui/published.h"

namespace {

constexpr TButtonSet kAllButtons{btPlay, btPause, btStop,   btNext, btPrev,
                                 btStep, btBack,  btRecord, btEject};

}  // namespace

TMediaPlayer::TMediaPlayer(TComponent* AOwner)
    : TCustomControl(AOwner), visible_buttons_(kAllButtons), enabled_buttons_(kAllButtons) {
  SetBounds(0, 0, 253, 30);
  SetTabStop(true);
  SetColor(clBtnFace);
}

TMediaPlayer::~TMediaPlayer() {
  voice_.reset();
  // The window goes while the control is whole.
  DestroyHandle();
}

void TMediaPlayer::Require() const {
  if (!voice_) throw EMCIDeviceError("No MCI device open");
}

void TMediaPlayer::Open() {
  Close();
  // Close has already emptied voice_, so when the constructor raises for an unplayable file the
  // player is left closed, not on the old sound.
  voice_ = std::make_unique<plat::SoundVoice>(plat::SystemPath(file_name_));
  Invalidate();
}

void TMediaPlayer::Close() {
  if (!voice_) return;
  voice_.reset();  // leaves the device's voices under the audio lock: silent from now on
  paused_ = false;
  Invalidate();
}

int TMediaPlayer::Length() const {
  Require();
  // Multiplied before dividing, in 64 bits, to keep the fraction: 66150 frames at 44100 Hz give
  // 1500 ms, not 1000.
  return static_cast<int>(voice_->Frames() * 1000 / voice_->Rate());
}

int TMediaPlayer::Position() const {
  if (!voice_ || voice_->Rate() <= 0) return 0;
  // The query itself rewinds a finished voice, so after the end the position reads 0 with
  // auto-rewind on and the full length with it off.
  if (auto_rewind_ && voice_->AtEnd()) voice_->Rewind();
  return static_cast<int>(voice_->Played() * 1000 / voice_->Rate());
}

void TMediaPlayer::Play() {
  Require();
  // Playing again after the end starts over when the player rewinds by itself.
  if (auto_rewind_ && voice_->AtEnd()) voice_->Rewind();
  voice_->Play();
  paused_ = false;
  Invalidate();
}

// A voice that is neither paused nor playing is left alone, so Pause after Stop does not start it.
void TMediaPlayer::Pause() {
  Require();
  if (paused_) {
    voice_->Play();
    paused_ = false;
  } else if (voice_->Playing()) {
    voice_->Halt();
    paused_ = true;
  }
  Invalidate();
}

void TMediaPlayer::Stop() {
  Require();
  voice_->Halt();
  paused_ = false;
  Invalidate();
}

void TMediaPlayer::Rewind() {
  Require();
  voice_->Rewind();
  paused_ = false;
  Invalidate();
}

void TMediaPlayer::SetVisibleButtons(TButtonSet Value) {
  if (Value == visible_buttons_) return;
  visible_buttons_ = Value;
  Invalidate();
}

void TMediaPlayer::SetEnabledButtons(TButtonSet Value) {
  if (Value == enabled_buttons_) return;
  enabled_buttons_ = Value;
  Invalidate();
}

void TMediaPlayer::SetAutoEnable(bool Value) {
  if (Value == auto_enable_) return;
  auto_enable_ = Value;
  Invalidate();
}

TButtonSet TMediaPlayer::ActiveButtons() const {
  if (!auto_enable_) return enabled_buttons_;
  if (!voice_) return {};
  // Tested before Playing, because a paused voice reports that it is not playing and would be
  // offered Play alone.
  if (paused_) return {btPlay, btPause, btStop};
  if (voice_->Playing()) return {btPause, btStop};
  return {btPlay};
}

void TMediaPlayer::ClickButton(TMPBtnType Button) {
  if (!visible_buttons_.Contains(Button) || !ActiveButtons().Contains(Button)) return;
  bool do_default = true;
  if (OnClick) OnClick(this, Button, do_default);
  // With AutoEnable off and no device open, Play, Pause and Stop raise here through Require, after
  // the handler has run.
  if (do_default) DoAction(Button);
}

void TMediaPlayer::DoAction(TMPBtnType Button) {
  switch (Button) {
    case btPlay:
      Play();
      break;
    case btPause:
      Pause();
      break;
    case btStop:
      Stop();
      break;
    default:
      // The other kinds are shown and report their clicks; the player has no action for them.
      break;
  }
}

PUBLISHED_ENUM(TMPBtnType, "btPlay", "btPause", "btStop", "btNext", "btPrev", "btStep", "btBack",
               "btRecord", "btEject");
PUBLISHED_ENUM(TMPTimeFormats, "tfMilliseconds");

PUBLISHED_CLASS(TMediaPlayer, TCustomControl) {
  Property("VisibleButtons", &TMediaPlayer::VisibleButtons, &TMediaPlayer::SetVisibleButtons)
      .Default(kAllButtons);
  Property("EnabledButtons", &TMediaPlayer::EnabledButtons, &TMediaPlayer::SetEnabledButtons)
      .Default(kAllButtons);
  Property("AutoEnable", &TMediaPlayer::AutoEnable, &TMediaPlayer::SetAutoEnable).Default(true);
  Property("AutoRewind", &TMediaPlayer::AutoRewind, &TMediaPlayer::SetAutoRewind).Default(true);
  Property("FileName", &TMediaPlayer::FileName, &TMediaPlayer::SetFileName);
  Property("TimeFormat", &TMediaPlayer::TimeFormat, &TMediaPlayer::SetTimeFormat)
      .Default(tfMilliseconds);
  Property("TabStop", &TMediaPlayer::TabStop, &TMediaPlayer::SetTabStop).Default(true);
  Event("OnClick", &TMediaPlayer::OnClick);
}
