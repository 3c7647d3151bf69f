// A timer: fires OnTimer every Interval milliseconds while Enabled, on the user-interface
// thread, when messages run.
#pragma once

#include "platform/ui/component.h"

namespace plat {
class TimerBackend;
}

class TTimer : public TComponent {
 public:
  explicit TTimer(TComponent* AOwner);
  ~TTimer() override;
  AnsiString ClassName() const override { return "TTimer"; }

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool Value);
  unsigned Interval() const { return interval_; }
  void SetInterval(unsigned Value);
  TNotifyEvent OnTimer;

  // Fires OnTimer once (the backend calls it on each tick).
  void Timer();

 protected:
  void Loaded() override;

 private:
  void UpdateTimer();
  bool enabled_ = true;
  unsigned interval_ = 1000;
  plat::TimerBackend* native_ = nullptr;
};
