// libFuzzer target (run with -rss_limit_mb=0: each input starts the game anew, and textures made at
// start-up live until the process ends): any text as the stored saved game must restore without a crash, be consumed
// (never read twice) and leave a game that can go on.
#include <cstdint>
#include <string>

#include "../tests/TestGame.cpp"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "shell/Quelm_Settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static TestGame* game = [] {
        Log::SetEcho(false);
        TestGame::Options o;
        o.waitForDeal = false;
        return new TestGame(o);
    }();
    Quelm_Settings::SetContinueData(std::string((const char*)data, size));
    Quelm_Settings::SetContinue(1);
    game->Restart();
    game->Step(30);
    if (Quelm_Settings::GetContinue() != 0) __builtin_trap();
    return 0;
}
