// Pictures of the settings panel and of the board with block patterns, through the offscreen SDL
// backend. Slow, so they render only when NUBRA_SHOTS names an output folder.
#include <gtest/gtest.h>

#include <cstdlib>

#include "core/Quelm_BrickCubeUnit.h"
#include "core/Quelm_Grid.h"
#include "core/Quelm_NextViewer.h"
#include "platform/Graphics.h"
#include "presentation/Quelm_ColorControl.h"
#include "shell/Quelm_InGameScript.h"
#include "shell/ShellTestUtil.h"
#include "state/Quelm_Settings.h"
#include "support/Shots.h"

namespace {
// Equal heights with different widths, so the pictures compare a 9:16 phone shape with a 3:4 one.
const std::pair<int, int> kShotSizes[] = {{540, 960}, {720, 960}};
std::string SizeName(std::pair<int, int> s) { return std::to_string(s.first) + "x" + std::to_string(s.second); }
}  // namespace

TEST(AccessShots, SettingsPanelFromPauseAndHome) {
    if (!ShotsDir()) GTEST_SKIP() << "set NUBRA_SHOTS to a folder to render";
    for (auto size : kShotSizes) {
        // A new game for each size has its own data folder, so switches tapped in one round do not
        // carry into the next.
        TestGame game;
        game.backend().Resize(size.first, size.second);
        game.StepSeconds(0.5f);
        Tap(game, "PauseButton");
        game.StepSeconds(1.f);
        Shot(game, "pause-" + SizeName(size));
        Tap(game, "Settings");
        game.StepSeconds(1.f);
        Shot(game, "settings-" + SizeName(size));
        // Both switches are tapped here, so every later picture of this round shows the two
        // changes together, not larger text alone.
        Tap(game, "SettingBlockpatterns");
        Tap(game, "SettingLargertext");
        game.StepSeconds(0.5f);
        Shot(game, "settings-larger-" + SizeName(size));
        Tap(game, "Done");
        game.StepSeconds(1.f);
        Shot(game, "pause-larger-" + SizeName(size));
        Tap(game, "ToHome");
        game.StepSeconds(1.f);
        Shot(game, "home-larger-" + SizeName(size));
    }
}

TEST(AccessShots, BoardWithBlockPatternsShadowAndPreview) {
    if (!ShotsDir()) GTEST_SKIP() << "set NUBRA_SHOTS to a folder to render";
    for (bool marks : {false, true}) {
        for (auto size : kShotSizes) {
            TestGame game;
            Quelm_Settings::SetBlockPatterns(marks);
            // The restart builds the scene with the stored switch already set. Resize has to
            // follow it, because the restart creates a new backend at the default size.
            game.Restart();
            game.backend().Resize(size.first, size.second);
            // The bottom row lacks only column 8, and that hole is closed in by filled cells to
            // its left and above, so only a single block can drop in and complete the row.
            game.SetBoard({".........", ".........", ".........", ".#.......", "##..#....", "#.#.##...", "##.#.#.#.",
                           "#.##.#.##", "########."});
            // One palette colour per column, so every mark shows.
            for (int r = 0; r < 9; ++r)
                for (int c = 0; c < 9; ++c)
                    if (Quelm_BrickCubeUnit* cell = game.grid()->Cell(r, c)) cell->SetSprite(game.grid()->colorCtr->GetSpriteData(c % 8));
            game.SetTray(Types::O0, Types::I1, Types::L1);
            game.Step(2);
            const std::string tag = std::string(marks ? "patterns-" : "plain-") + SizeName(size);
            // The shadow on empty places; the held piece a little off it, as under a finger.
            game.PressAt(game.slot(2)->listBlock[0]->transform()->position().xy());
            game.StepSeconds(0.4f);
            // The offset stays under half a cell each way: the anchor hangs at (5.45, 6.4), whose
            // nearest place is still column 5, row 6.
            game.MoveTo(game.FingerFor(6, 5) + Vector2{0.45f, 0.4f});
            game.Step(3);
            Shot(game, "board-shadow-" + tag);
            game.MoveTo(game.FingerFor(0, 8) + Vector2{0.45f, 0.4f});
            game.Step(3);
            // A piece of more than one block cannot land in the one-cell hole, so letting go here
            // leaves the board as set for the preview picture.
            game.Release();
            game.StepSeconds(0.5f);
            game.PressAt(game.slot(0)->listBlock[0]->transform()->position().xy());
            game.StepSeconds(0.4f);
            game.MoveTo(game.FingerFor(0, 8) + Vector2{0.45f, 0.4f});
            game.Step(3);
            // Taken while the block is still held, since releasing it would fill the row and end
            // the preview.
            Shot(game, "board-preview-" + tag);
            game.Release();
        }
    }
}

TEST(AccessShots, LargerTextInPlayAtGameOverAndInTheLesson) {
    if (!ShotsDir()) GTEST_SKIP() << "set NUBRA_SHOTS to a folder to render";
    for (auto size : kShotSizes) {
        TestGame game;
        Quelm_Settings::SetLargerText(true);
        game.Restart();
        game.backend().Resize(size.first, size.second);
        // Written straight into the labels to get five-digit texts without playing for them.
        game.hud()->scoreTxt->text = "12345";
        game.hud()->bestTxt->text = "99999";
        game.Step(2);
        Shot(game, "larger-play-" + SizeName(size));
        std::vector<std::string> rows;
        // A checkerboard filled where row + column is even, so no two empty places touch. The
        // single block goes to row 0, column 1, which is empty; row 0 still has gaps at 3, 5 and
        // 7, so nothing clears and the other two pieces have nowhere to go.
        for (int i = 0; i < 9; ++i) rows.push_back(i % 2 == 0 ? "#.#.#.#.#" : ".#.#.#.#.");
        game.SetBoard(rows);
        game.SetTray(Types::O0, Types::O1, Types::I1);
        game.DragSlotTo(0, 0, 1);
        game.StepUntil([] { return State() == St::GameOver; }, 15);
        game.StepSeconds(0.5f);
        Shot(game, "larger-gameover-" + SizeName(size));
        // The constructor's restart option is already spent by the Restart above, so this stored 0
        // survives the next one and brings up the lesson, with larger text still stored.
        Quelm_Settings::SetTimePlay(0);
        game.Restart();
        game.backend().Resize(size.first, size.second);
        game.StepSeconds(0.5f);
        Shot(game, "larger-lesson-" + SizeName(size));
    }
}

TEST(AccessShots, GreyedBoardWithBlockPatterns) {
    if (!ShotsDir()) GTEST_SKIP() << "set NUBRA_SHOTS to a folder to render";
    TestGame game;
    Quelm_Settings::SetBlockPatterns(true);
    game.Restart();
    game.backend().Resize(540, 960);
    std::vector<std::string> rows;
    for (int i = 0; i < 9; ++i) rows.push_back(i % 2 == 0 ? "#.#.#.#.#" : ".#.#.#.#.");
    game.SetBoard(rows);
    // Counts filled cells only, so the 41 blocks of the checkerboard run through the palette in
    // turn: colour 0 appears six times and colours 1 to 7 five times each.
    int k = 0;
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < 9; ++c)
            if (Quelm_BrickCubeUnit* cell = game.grid()->Cell(r, c)) cell->SetSprite(game.grid()->colorCtr->GetSpriteData(k++ % 8));
    game.SetTray(Types::O0, Types::O1, Types::I1);
    game.DragSlotTo(0, 0, 1);
    // A fixed 48 frames after the drop, where the larger-text test waits for the GameOver state
    // instead.
    game.StepSeconds(0.8f);
    Shot(game, "greyed-patterns-540x960");
}
