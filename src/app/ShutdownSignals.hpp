// The requests to end that come as signals: SIGTERM (kill, a desktop logging out), SIGINT
// (Ctrl+C) and SIGHUP (the terminal closed). Each only notes the signal; the frame loop then
// closes the window, so the game ends through its usual shut-down. A signal during shut-down
// is noted too and changes nothing, so the settings rewrite always runs to its end.
#pragma once

namespace ShutdownSignals
{
void install();
// The last signal that asked the game to end, or 0 while none has.
int received();
// "SIGTERM" for its number, for the log line.
const char* name(int signal);
// Forgets a received signal; for tests.
void reset();
} // namespace ShutdownSignals
