#pragma once

namespace platform {

// Asks the PulseAudio server (the one libpulse's clients use: PULSE_SERVER,
// client.conf, the user's runtime folder) whether it lists a sink, on a
// connection of its own that never starts a server. Qt's list of outputs
// cannot serve: in Qt 6.8 and 6.11, QMediaDevices::audioOutputs() is a
// cache that Qt empties only on news of a sink added or changed, never on a
// sink removed, so an output that goes stays listed. Waits at most `waitMs`; no
// answer by then, or no server, is no sink.
bool PulseListsASink(int waitMs);

} // namespace platform
