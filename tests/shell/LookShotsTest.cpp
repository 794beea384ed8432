// Pictures of what a player sees at the moments worth looking at, through the offscreen SDL backend.
// Slow, so they render only when NUBRA_SHOTS names an output folder.
#include <gtest/gtest.h>

#include <cstdlib>

#include "ShellTestUtil.h"
#include "core/Quelm_BrickCubeUnit.h"
#include "core/Quelm_MainObjControl.h"
#include "core/Quelm_NextViewer.h"
#include "core/Quelm_PlaneView.h"
#include "shell/Quelm_MainCanvasUI.h"
#include "state/Quelm_Settings.h"
#include "support/Shots.h"

namespace {
// Each test sets up a moment of play, lets simulated time run until it looks right, and passes it
// to Shot; there are no assertions. Boards and trays are set by hand, so the same moment comes up
// on every run. Tests that show the tutorial build their TestGame from these options, where
// timePlay is left empty to stand for a player who has not played before. The others use the
// default options and start in a normal game.
TestGame::Options FirstLaunch() {
    TestGame::Options o;
    o.timePlay = std::nullopt;
    return o;
}
}  // namespace

TEST(LookShots, TutorialThroughAWrongDrop) {
    if (!ShotsDir()) GTEST_SKIP() << "set NUBRA_SHOTS to a folder to render";
    TestGame game(FirstLaunch());
    game.backend().Resize(540, 960);
    game.StepSeconds(0.5f);
    Shot(game, "tutorial-1-start");
    // The piece in the middle slot is dropped at row 3, column 2, which is not where the lesson
    // wants it. The 0.6 s let the tutorial react before the second picture.
    game.DragSlotTo(1, 3, 2);
    game.StepSeconds(0.6f);
    Shot(game, "tutorial-2-after-wrong-drop");
}

TEST(LookShots, MouseDragHoldsThePieceUnderThePointer) {
    if (!ShotsDir()) GTEST_SKIP() << "set NUBRA_SHOTS to a folder to render";
    TestGame game;
    game.backend().Resize(540, 960);
    // Set before the press, so that the whole drag is handled as a mouse drag and not as a touch.
    game.backend().mouse = true;
    game.SetTray(Types::L1, Types::T0, Types::I1);
    game.Step(2);
    // The press lands on the piece's first block, not on the middle of the slot, so the picture
    // shows how that block sits against the pointer.
    game.PressAt(game.slot(1)->listBlock[0]->transform()->position().xy());
    game.StepSeconds(0.4f);
    game.MoveTo({3.f, 5.f});
    game.Step(3);
    Shot(game, "mouse-drag");
    game.Release();
}

TEST(LookShots, WideWindow) {
    if (!ShotsDir()) GTEST_SKIP() << "set NUBRA_SHOTS to a folder to render";
    TestGame game;
    game.backend().Resize(1600, 600);
    game.StepSeconds(0.5f);
    Shot(game, "wide-1600x600");
    // The game state is static and shared by both instances, so the first game's picture is taken
    // before this one is built, and the first game is not used again.
    TestGame tut(FirstLaunch());
    tut.backend().Resize(1600, 600);
    tut.StepSeconds(0.5f);
    Shot(tut, "wide-1600x600-tutorial");
}

TEST(LookShots, WideWindowDragPauseAndGameOver) {
    if (!ShotsDir()) GTEST_SKIP() << "set NUBRA_SHOTS to a folder to render";
    TestGame game;
    game.backend().Resize(1920, 600);
    game.SetBoard({"", "", "", "", "########.", "", "", "", ""});
    game.SetTray(Types::L1, Types::O0, Types::I1);
    game.Step(30);
    // A single cell held over the gap of the nearly full row: shadow and clear preview.
    game.PressAt(game.slot(1)->normalPos);
    game.StepSeconds(0.3f);
    // Row 4 is the middle one of nine, the same counted from either end, and column 8 is its only
    // gap. Releasing here completes the row.
    game.MoveTo(game.FingerFor(4, 8));
    game.Step(3);
    Shot(game, "wide-1920x600-drag");
    game.Release();
    game.StepSeconds(1.f);
    Tap(game, "PauseButton");
    game.StepSeconds(1.f);
    Shot(game, "wide-1920x600-pause");
    Tap(game, "Settings");
    game.StepSeconds(1.f);
    Shot(game, "wide-1920x600-settings");
    Tap(game, "Done");
    game.StepSeconds(1.f);
    // The window changes size while the pause panel is open, so the resumed game has to lay itself
    // out for the new shape.
    game.backend().Resize(1280, 720);
    Tap(game, "Resume");
    game.StepSeconds(1.f);
    game.SetBoard({".#.#.#.#.", "#.#.#.#.#", ".#.#.#.#.", "#.#.#.#.#", ".#.#.#.#.", "#.#.#.#.#", ".#.#.#.#.",
                   "#.#.#.#.#", ".#.#.#.#."});
    game.SetTray(Types::O2, Types::O2, std::nullopt);
    game.Step(2);
    game.DragSlotTo(1, 0, 0);  // fits nowhere: back to the tray, then the game is not over yet
    // The single cell fits the corner hole at row 0, column 0 and completes no line. That leaves
    // only the O2 piece, which fits nowhere, so this drop ends the game.
    game.SetTray(Types::O2, std::nullopt, Types::O0);
    game.Step(2);
    game.DragSlotTo(2, 0, 0);
    // The state passes through Waiting before GameOver, so the picture needs this longer wait.
    game.StepSeconds(4.f);
    Shot(game, "wide-1280x720-game-over");
}

TEST(LookShots, PausePanelSoundOnAndOff) {
    if (!ShotsDir()) GTEST_SKIP() << "set NUBRA_SHOTS to a folder to render";
    TestGame game;
    game.backend().Resize(540, 960);
    game.StepSeconds(0.5f);
    Tap(game, "PauseButton");
    game.StepSeconds(1.f);
    // The name is taken from the setting at the moment of the picture, so it is right whichever
    // way the sound starts: if it starts on, the files are pause-sound-on and then
    // pause-sound-off.
    Shot(game, std::string("pause-sound-") + (Quelm_Settings::GetSound() ? "on" : "off"));
    Tap(game, "Sound");
    game.StepSeconds(0.5f);
    Shot(game, std::string("pause-sound-") + (Quelm_Settings::GetSound() ? "on" : "off"));
    Tap(game, "ToHome");
    game.StepSeconds(1.f);
    Shot(game, "home");
}

TEST(LookShots, PraiseAndPointsOfOneClear) {
    if (!ShotsDir()) GTEST_SKIP() << "set NUBRA_SHOTS to a folder to render";
    TestGame game;
    game.backend().Resize(540, 960);
    // Row 4, column 4 and the middle square wait for the centre cell: a triple clear in the middle.
    game.SetBoard({"....#....", "....#....", "....#....", "...###...", "####.####", "...###...", "....#....",
                   "....#....", "....#...."});
    game.SetTray(Types::O0, std::nullopt, std::nullopt);
    // The board holds 20 cells and this drop adds the 21st. Row, column and square together cover
    // all 21, so the clear leaves the board empty behind the praise.
    game.DragSlotTo(0, 4, 4);
    // The steps add up: the pictures are taken 0.2, 0.5 and 0.8 s after the drag returns. The
    // counter is static so that it survives each pass and gives praise-1 to praise-3.
    for (float t : {0.2f, 0.3f, 0.3f}) {
        game.StepSeconds(t);
        static int n = 0;
        Shot(game, "praise-" + std::to_string(++n));
    }
}

TEST(LookShots, LandscapeWindows) {
    if (!ShotsDir()) GTEST_SKIP() << "set NUBRA_SHOTS to a folder to render";
    // The shapes run from 1.25 times as wide as high (1280x1024) to 3.2 times (1920x600). Each
    // gets a normal game and a tutorial, ten pictures in all, and both games are destroyed before
    // the next size.
    for (auto [w, h] : std::vector<std::pair<int, int>>{{1280, 1024}, {1920, 1080}, {1920, 600}, {2560, 1080}, {1280, 600}}) {
        const std::string size = std::to_string(w) + "x" + std::to_string(h);
        TestGame game;
        game.backend().Resize(w, h);
        game.StepSeconds(0.5f);
        Shot(game, "landscape-" + size);
        TestGame tut(FirstLaunch());
        tut.backend().Resize(w, h);
        tut.StepSeconds(0.5f);
        Shot(tut, "landscape-" + size + "-tutorial");
    }
}
