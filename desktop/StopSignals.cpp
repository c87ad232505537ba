#include "desktop/StopSignals.h"

#include <csignal>
#include <cstdio>

namespace desktop {

namespace {

volatile std::sig_atomic_t gStopSignal = 0;
const int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};

void onStopSignal(int signal) { gStopSignal = signal; }

} // namespace

void catchStopSignals() {
    for (int signal : kStopSignals) {
        struct sigaction action = {};
        action.sa_handler = onStopSignal;
        sigemptyset(&action.sa_mask);
        sigaction(signal, &action, nullptr);
    }
}

int stopSignal() { return gStopSignal; }

void endByStopSignal() {
    const int signal = gStopSignal;
    if (signal == 0) return;
    // What the run printed is said before the signal ends the process.
    std::fflush(nullptr);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

} // namespace desktop
