/*
 * Installs one handler for three termination signals; it only stores the signal's number, which
 * stays readable through received() until reset() clears it.
 */
#include "app/ShutdownSignals.hpp"

#include <csignal>
#include <initializer_list>

namespace
{
volatile std::sig_atomic_t receivedSignal = 0;

// A handler can interrupt any code, so it does nothing but this one store; a later signal
// overwrites an earlier one.
extern "C" void noteSignal(int signal) { receivedSignal = signal; }
} // namespace

namespace ShutdownSignals
{
void install()
{
    struct sigaction action = {};
    action.sa_handler = noteSignal;
    sigemptyset(&action.sa_mask);
    // Interrupted reads and writes carry on: nothing half done because a signal came.
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP})
        sigaction(signal, &action, nullptr);
}

int received() { return receivedSignal; }

const char* name(int signal)
{
    switch (signal)
    {
    case SIGTERM: return "SIGTERM";
    case SIGINT: return "SIGINT";
    case SIGHUP: return "SIGHUP";
    default: return "a signal";
    }
}

void reset() { receivedSignal = 0; }
} // namespace ShutdownSignals
