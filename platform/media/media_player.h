// The media player control: opens a sound file, plays, pauses, stops and rewinds it, tells its
// length and position, and shows a bar of buttons that drive it (one per visible kind, side by
// side across the control). Sound goes to the program's one audio device.
#pragma once

#include <functional>
#include <memory>

#include "platform/base/base.h"
#include "platform/base/exceptions.h"
#include "platform/base/set.h"
#include "platform/ui/controls.h"

namespace plat {
class SoundVoice;
}

// Raised by the player's device operations; the message is the audio layer's own text, or
// "No MCI device open" for an operation that needs an open device.
QUILTARA_EXCEPTION(EMCIDeviceError, Exception);

enum TMPBtnType { btPlay, btPause, btStop, btNext, btPrev, btStep, btBack, btRecord, btEject };
using TButtonSet = TSet<TMPBtnType>;
enum TMPTimeFormats { tfMilliseconds };

// Raised when a button is pressed, before the player's own action; clearing DoDefault keeps
// the action from running.
using EMPNotify = std::function<void(TObject* Sender, TMPBtnType Button, bool& DoDefault)>;

class TMediaPlayer : public TCustomControl {
 public:
  explicit TMediaPlayer(TComponent* AOwner);
  ~TMediaPlayer() override;
  AnsiString ClassName() const override { return "TMediaPlayer"; }

  // The file the next Open opens (Windows-1252, "\" or "/" separators).
  const AnsiString& FileName() const { return file_name_; }
  void SetFileName(const AnsiString& Value) { file_name_ = Value; }
  // Closes a device still open, then opens FileName stopped at the start. Raises
  // EMCIDeviceError when the file cannot be played.
  void Open();
  // Stops and releases the device; nothing when none is open.
  void Close();
  bool DeviceOpen() const { return voice_ != nullptr; }

  TMPTimeFormats TimeFormat() const { return time_format_; }
  void SetTimeFormat(TMPTimeFormats Value) { time_format_ = Value; }
  // Milliseconds. Raises "No MCI device open" when no device is open.
  int Length() const;
  // Milliseconds played, exact to the frame the device consumed; 0 when no device is open.
  // Never raises, never past Length.
  int Position() const;

  // These raise "No MCI device open" when no device is open.
  // Plays from the current position and returns at once.
  void Play();
  // Pauses while playing, resumes while paused.
  void Pause();
  // Stops where it is.
  void Stop();
  // Back to the start, stopped.
  void Rewind();

  // Buttons shown, and buttons that react to the mouse and the keyboard.
  TButtonSet VisibleButtons() const { return visible_buttons_; }
  void SetVisibleButtons(TButtonSet Value);
  TButtonSet EnabledButtons() const { return enabled_buttons_; }
  void SetEnabledButtons(TButtonSet Value);
  // On: the player enables the buttons that fit its state itself (Play while stopped or
  // paused, Pause and Stop while playing; none while no device is open).
  bool AutoEnable() const { return auto_enable_; }
  void SetAutoEnable(bool Value);
  // On: the end of play returns to the start.
  bool AutoRewind() const { return auto_rewind_; }
  void SetAutoRewind(bool Value) { auto_rewind_ = Value; }

  // Hides TControl::OnClick: the player's click names its button.
  EMPNotify OnClick;

  // Presses a button as the mouse or the keyboard would: OnClick first, then, with DoDefault
  // left set, the player's action (Play, Pause and Stop have one). Disabled or hidden buttons
  // do nothing.
  void ClickButton(TMPBtnType Button);
  // The button under a client point (false when none is).
  bool ButtonAt(int X, int Y, TMPBtnType& Button) const;
  // The rectangle of a visible button in client coordinates (empty when hidden).
  TRect ButtonRect(TMPBtnType Button) const;
  // The buttons that react now (EnabledButtons, or the automatic set).
  TButtonSet ActiveButtons() const;
  // The button that Space and Enter press, moved by Left and Right: the one last chosen while
  // it reacts, else the next visible one that reacts.
  TMPBtnType FocusedButton() const;
  // Held down by the mouse or the keyboard now.
  bool ButtonHeld(TMPBtnType Button) const { return held_ && held_button_ == Button; }

  void Paint() override;
  void WndProc(TMessage& Message) override;

 private:
  void Require() const;
  void DoAction(TMPBtnType Button);
  void SetHeld(bool Held, TMPBtnType Button);
  void MoveFocus(int Step);

  AnsiString file_name_;
  TMPTimeFormats time_format_ = tfMilliseconds;
  TButtonSet visible_buttons_;
  TButtonSet enabled_buttons_;
  bool auto_enable_ = true;
  bool auto_rewind_ = true;
  bool paused_ = false;
  std::unique_ptr<plat::SoundVoice> voice_;
  TMPBtnType focused_button_ = btPlay;
  bool held_ = false;
  bool captured_ = false;
  bool key_held_ = false;
  TMPBtnType held_button_ = btPlay;
};
