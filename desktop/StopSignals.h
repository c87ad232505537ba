#pragma once
// SIGINT, SIGTERM and SIGHUP end a run the way closing the window does, at
// the end of the frame, so that the program's clean-up (a replay's save
// folder) still runs; the process then ends by the same signal.

namespace desktop {

// Installs the handlers (the program does, once, before anything else):
// SDL then leaves them alone, where it would turn them into a quit event
// that a headless run never reads.
void catchStopSignals();
// The signal that asked the run to stop, 0 while none did.
int stopSignal();
// After the clean-up: ends the process by the signal that stopped the run,
// so that whoever sent it sees the usual status; returns when none did.
void endByStopSignal();

} // namespace desktop
