#include "platform/QuitSignals.h"

#include <signal.h>

#include <initializer_list>

namespace {
volatile sig_atomic_t g_pending = 0;

#ifndef __EMSCRIPTEN__  // the browser sends no signals
void OnQuitSignal(int sig) {
    if (g_pending == sig) {
        // Asked twice: the frame loop is not answering, so the default action (the end) applies.
        signal(sig, SIG_DFL);
        raise(sig);
        return;
    }
    g_pending = sig;
}
#endif
}  // namespace

void QuitSignals::Install() {
#ifndef __EMSCRIPTEN__
    struct sigaction sa {};
    sa.sa_handler = OnQuitSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;  // a write in progress goes on; the loop looks at the flag
    for (int sig : {SIGTERM, SIGINT, SIGHUP}) sigaction(sig, &sa, nullptr);
#endif
}

int QuitSignals::Pending() { return g_pending; }
void QuitSignals::Clear() { g_pending = 0; }
