#pragma once
// SIGTERM, SIGINT and SIGHUP end the game the way closing its window does: the handler only sets a
// flag, and the one frame step (RunFrame) ends the run at the next frame; the run's end sends the game
// to the background first, so what a pause saves is kept. A second signal of the same kind, while the first is still
// being handled, ends the process at once.
class QuitSignals {
public:
    static void Install();   // once, before anything else is started
    static int Pending();    // the signal that asked the game to end, or 0
    static void Clear();     // tests
};
