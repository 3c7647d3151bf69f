// Private to platform/: the message loop of the user-interface thread (Qt's event loop).
#pragma once

namespace plat {

// Runs the messages pending now, once.
void RunPendingMessages();
// Waits until at least one message arrives and runs what is pending.
void WaitAndRunMessages();
// Ends a wait of WaitAndRunMessages (a terminate or a modal result set from outside a message).
void WakeMessageLoop();

}  // namespace plat
