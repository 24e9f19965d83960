// SIGTERM and SIGINT for headless runs: the first one asks the run to stop after the current
// frame, so it ends the normal way (pending saves written, the dump and the event stream closed);
// a second one ends the process at once, for a run that does not stop.
#pragma once

namespace sky::StopSignals {

// Installs the handlers for the rest of the process (the window leaves these signals to SDL,
// which turns them into a quit).
void Install();
// The signal that asked for the stop, or 0.
int Received();

} // namespace sky::StopSignals
