#include "platform/StopSignals.h"

#include <csignal>

#if !defined(__EMSCRIPTEN__)
#include <signal.h>
#endif

namespace sky::StopSignals {
namespace {
volatile std::sig_atomic_t g_received = 0;
#if !defined(__EMSCRIPTEN__)
void OnSignal(int sig) {
    g_received = sig;
}
#endif
} // namespace

void Install() {
#if !defined(__EMSCRIPTEN__)
    g_received = 0;
    struct sigaction sa {};
    sa.sa_handler = OnSignal;
    sigemptyset(&sa.sa_mask);
    // The handler is used once: the next signal of the kind has its default effect.
    sa.sa_flags = SA_RESETHAND;
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
#endif
}

int Received() {
    return g_received;
}

} // namespace sky::StopSignals
