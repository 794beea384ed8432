// Renders the board mid-game with a piece held over it (shadow and clear preview) to a PNG through the
// offscreen SDL backend. Slow, so it runs only when NUBRA_SHOTS names an output folder.
#include <gtest/gtest.h>

#include <cstdlib>

#include "TestGame.h"
#include "core/Quelm_NextViewer.h"
#include "core/Quelm_PlaneView.h"
#include "platform/sdl/SdlBackend.h"

TEST(Screenshot, BoardMidGameWithPieceHeldOverIt) {
    const char* out = std::getenv("NUBRA_SHOTS");
    if (!out) GTEST_SKIP() << "set NUBRA_SHOTS to a folder to render";
    TestGame game;
    game.SetBoard({
        ".........",
        "...##....",
        "..###..#.",
        ".####.##.",
        "######...",
        "####.##..",
        ".#####.#.",
        "##.####..",
        "###.#####",
    });
    game.SetTray(Types::T0, Types::L1, Types::I1);
    game.PressAt(game.slot(2)->normalPos);
    game.StepSeconds(0.3f);
    game.MoveTo(game.FingerFor(4, 6));
    game.Step(3);
    game.scene().BuildDrawList();
    SdlBackend sdl(SdlBackend::Config{1080, 1920, true, false, "shot"});
    ASSERT_TRUE(sdl.ok());
    FrameInput in;
    BackendEvents ev;
    sdl.BeginFrame(in, ev);
    sdl.Present(game.scene().drawList());
    EXPECT_TRUE(sdl.SaveScreenshot(std::string(out) + "/midgame.png"));
}
