/*
 * Runs a native timer, made on first need and owned here, and restarts it through UpdateTimer
 * whenever a setting changes.
 */
#include "platform/ui/timer.h"

#include "platform/ui/backend.h"

TTimer::TTimer(TComponent* AOwner) : TComponent(AOwner) {
  UpdateTimer();
}

TTimer::~TTimer() {
  Destroying();
  delete native_;
}

void TTimer::SetEnabled(bool Value) {
  if (Value == enabled_) return;
  enabled_ = Value;
  UpdateTimer();
}

void TTimer::SetInterval(unsigned Value) {
  if (Value == interval_) return;
  interval_ = Value;
  UpdateTimer();
}

void TTimer::Loaded() {
  TComponent::Loaded();
  UpdateTimer();
}

// Stopping first makes a new interval count from now; an interval of 0 leaves the timer stopped.
void TTimer::UpdateTimer() {
  if (native_ != nullptr) native_->Stop();
  if (!enabled_ || interval_ == 0 || ComponentState().Contains(csLoading)) return;
  if (native_ == nullptr) native_ = plat::CreateTimerBackend(this).release();
  if (native_ != nullptr) native_->Start(interval_);
}

void TTimer::Timer() {
  if (enabled_ && OnTimer) OnTimer(this);
}
