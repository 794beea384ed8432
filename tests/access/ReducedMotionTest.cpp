// Reduced motion: each effect that moves, turns or scales something keeps still (at most its end state),
// while the same effect with the switch off does move, so every probe measures something; and the game
// itself is unchanged: a seeded auto-play plays the same games, frame for frame, with the switch on.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "core/Quelm_BrickCubeUnit.h"
#include "core/Quelm_Grid.h"
#include "core/Quelm_NextViewer.h"
#include "core/Quelm_PattemCreater.h"
#include "core/Quelm_PlaneView.h"
#include "platform/Graphics.h"
#include "platform/Time.h"
#include "presentation/Quelm_CupShaker.h"
#include "shell/AutoPlay.h"
#include "shell/Quelm_InGameScript.h"
#include "shell/Quelm_LostScript.h"
#include "shell/Quelm_MainCanvasUI.h"
#include "shell/Quelm_Tutorial.h"
#include "shell/ShellTestUtil.h"
#include "state/Quelm_Settings.h"

namespace {
// Sums the differences per axis instead of taking the straight line: (0.3, 0.4) from the origin
// gives 0.7. The result is zero just when both points agree on each axis, and that is enough for
// telling still from moving.
float Dist(Vector3 a, Vector3 b) { return std::fabs(a.x - b.x) + std::fabs(a.y - b.y) + std::fabs(a.z - b.z); }
float Dist(Vector2 a, Vector2 b) { return std::fabs(a.x - b.x) + std::fabs(a.y - b.y); }
// std::remainder brings the angle into -180 to 180 degrees, so 350 counts as a turn of 10 and a
// full 360 as none.
float Turn(const Transform* t) { return std::fabs(std::remainder(t->localEulerAngles.z, 360.f)); }

// Frames one effect is watched for; each returns how far, at most, its element strayed from the state it
// ends in (position, scale and turn added up).
struct Probe {
    const char* name;
    // Gets a new game with the switch already set, and may change the board, the tray and the open
    // panel as it likes, since no other probe sees that game.
    std::function<float(TestGame&)> run;
};

// Fills the one gap in row 0 and follows the eight cells that were already there through the
// clear. The last string of the board is row 0, so its single dot is column 8.
float WatchRow(TestGame& game) {
    // Row 0 waits for its last place; the vanishing cells shrink and turn, or fade where they are.
    game.SetBoard({".........", ".........", ".........", ".........", ".........", ".........", ".........",
                   ".........", "########."});
    game.SetTray(Types::O0, std::nullopt, std::nullopt);
    // The cells and their places are noted before the drop, because the clear takes the cells out
    // of the row and they could not be looked up there afterwards.
    std::vector<Quelm_BrickCubeUnit*> row;
    std::vector<Vector3> at;
    for (int c = 0; c < 8; ++c) {
        row.push_back(game.grid()->Cell(0, c));
        at.push_back(row.back()->transform()->position());
    }
    game.DragSlotTo(0, 0, 8);
    float worst = 0, faded = 1;
    for (int f = 0; f < 60; ++f) {
        game.Step();
        for (size_t i = 0; i < row.size(); ++i) {
            const Transform* t = row[i]->transform();
            // Without this the jump to the parking place would count as a huge movement, and the
            // reduced run would fail for a cell that had stood still until it was gone.
            if (t->position().y <= Quelm_PattemCreater::ParkY + 1) continue;  // back in the pool
            // Turn is in degrees while the other two are in world units and scale, so one degree
            // weighs as much as one whole unit. That is fine here, where the sum is held against
            // nearly zero.
            worst = std::max(worst, Dist(t->position(), at[i]) + Dist(t->localScale, Vector3::one()) + Turn(t));
            faded = std::min(faded, row[i]->render->color.a);
        }
    }
    // A row that was never cleared would also stand still. Asking for an alpha below 0.7 shows
    // that the clear did happen in the reduced run.
    if (Quelm_Settings::GetReducedMotion()) {
        EXPECT_LT(faded, 0.7f) << "the cells fade out instead";
    }
    return worst;
}

float WatchDrop(TestGame& game) {
    game.SetTray(Types::O0, std::nullopt, std::nullopt);
    game.PressAt(game.slot(0)->normalPos);
    game.StepSeconds(0.4f);
    // The piece is let go off the centre of its place, which leaves the cell a way to glide when
    // motion is allowed.
    game.MoveTo(game.FingerFor(4, 4) + Vector2{0.35f, 0.3f});  // still over place (4, 4)
    game.Step();
    game.Release();
    const Vector2 place = game.grid()->PlacePosition(4, 4);
    float worst = 0;
    // Measures before stepping, so the state right after the release is part of the watch.
    for (int f = 0; f < 30; ++f) {
        if (Quelm_BrickCubeUnit* cell = game.grid()->Cell(4, 4)) {
            worst = std::max(worst, Dist(cell->transform()->position().xy(), place));
        }
        game.Step();
    }
    // While the place is empty the loop measures nothing and worst stays 0, which would pass as
    // perfect stillness. This makes sure that a cell did land.
    EXPECT_NE(game.grid()->Cell(4, 4), nullptr);
    return worst;
}

float WatchPoints(TestGame& game) {
    game.SetBoard({".........", ".........", ".........", ".........", ".........", ".........", ".........",
                   ".........", "########."});
    game.SetTray(Types::O0, std::nullopt, std::nullopt);
    game.DragSlotTo(0, 0, 8);
    GameObject* text = nullptr;
    game.StepUntil([&] { return (text = game.scene().Find("ScoreText")) != nullptr; }, 1);
    EXPECT_NE(text, nullptr);
    // EXPECT_NE lets the function run on, and ASSERT_NE cannot be used in a function that returns
    // a value, so the null text has to be left by hand.
    if (!text) return 0;
    const Vector3 start = text->transform.position();
    float worst = 0;
    // Stops once the text is switched off, so nothing that happens to the object after its showing
    // is measured.
    for (int f = 0; f < 50 && text->activeSelf(); ++f) {
        game.Step();
        worst = std::max(worst, Dist(text->transform.position(), start));
    }
    return worst;
}

float WatchDeal(TestGame& game) {
    Quelm_NextViewer* v = game.slot(1);
    v->SetAllBlock();
    v->SetPattem(game.factory()->Create(Types::L1, 0, 0, 0.5f), Types::L1, 0);
    std::vector<Vector2> rest;
    // The rest places are worked out from the slot and the block offsets. Reading them from the
    // blocks would give wherever the deal has put them at the start of its movement.
    for (size_t i = 0; i < v->listBlock.size(); ++i) rest.push_back(v->normalPos + v->listBlockLocalPos[i]);
    float worst = 0;
    for (int f = 0; f < 40; ++f) {
        for (size_t i = 0; i < v->listBlock.size(); ++i)
            worst = std::max(worst, Dist(v->listBlock[i]->transform()->position().xy(), rest[i]));
        game.Step();
    }
    return worst;
}

float WatchCup(TestGame& game) {
    Quelm_CupShaker* cup = game.lost()->cupShaker;
    const Vector2 rest = cup->rec->anchoredPosition;
    cup->StartShake();
    float worst = 0;
    for (int f = 0; f < 180; ++f) {
        game.Step();
        const Transform* t = cup->rec->transform();
        // The anchored position is in canvas units, so 100 of them are made to count as 1. A cup 5
        // units aside, scaled to 1.1 and turned by 2 degrees gives 0.05 + 0.1 + 2 = 2.15.
        worst = std::max(worst, Dist(cup->rec->anchoredPosition, rest) * 0.01f + std::fabs(t->localScale.x - 1) + Turn(t));
    }
    return worst;
}

float WatchButton(TestGame& game) {
    Tap(game, "PauseButton");
    game.StepSeconds(0.6f);
    GameObject* resume = game.scene().Find("Resume");
    EXPECT_NE(resume, nullptr);
    if (!resume) return 0;
    const Vector2 at = CentreOf(resume);
    // Press and release come without a frame between them, so the pulse seen below comes from the
    // tap itself and not from a finger held down.
    game.PressAtScreen(at);
    game.ReleaseAtScreen(at);
    float worst = 0;
    // Runs ten frames past the action, so a pulse that outlasts it is still seen.
    for (int f = 0; f < kTapActionFrames + 10; ++f) {
        worst = std::max(worst, Dist(resume->transform.localScale, Vector3::one()));
        game.Step();
        // The action is due after exactly kTapActionFrames steps with the switch on or off:
        // reduced motion may drop the pulse but not change the timing.
        if (f + 1 == kTapActionFrames) {
            EXPECT_EQ(State(), St::Ingame) << "the button acts on the same frame as ever";
        }
    }
    return worst;
}

// Switches the star on by hand, which spares playing to a new best score. Its resting scale is
// 0.9, not 1.
float WatchStar(TestGame& game) {
    GameObject* star = game.hud()->starNewBest;
    star->SetActive(true);
    float worst = 0;
    for (int f = 0; f < 60; ++f) {
        game.Step();
        worst = std::max(worst, std::fabs(star->transform.localScale.x - 0.9f));
    }
    star->SetActive(false);
    return worst;
}

float WatchLessonHand(TestGame& game) {
    // A play count of 0 followed by a restart brings up the lesson, which the check below
    // confirms.
    Quelm_Settings::SetTimePlay(0);
    game.Restart();
    game.StepSeconds(0.3f);
    EXPECT_TRUE(InTutorial());
    GameObject* hand = Quelm_MainCanvasUI::Main()->tutorial->finger;
    // Its stops: beside the piece, on it, on the glow. Any other place is part of a glide.
    std::vector<Vector2> places;
    for (int f = 0; f < 240; ++f) {
        game.Step();
        const Vector2 p = hand->transform.position().xy();
        bool known = false;
        for (const Vector2& q : places) known = known || Dist(p, q) < 1e-3f;
        if (!known) places.push_back(p);
    }
    // Three stops are free, and each further place counts as 1, so a glide through 40 places gives
    // 37. The test for more than 3 also keeps the unsigned subtraction from wrapping round.
    return places.size() > 3 ? (float)(places.size() - 3) : 0.f;
}

// The target is the drag scale, and the first measurement is taken before a frame has passed. With
// reduced motion the cells must therefore have their full size at the press itself.
float WatchLift(TestGame& game) {
    game.SetTray(Types::L1, std::nullopt, std::nullopt);
    game.PressAt(game.slot(0)->normalPos);
    float worst = 0;
    for (int f = 0; f < 12; ++f) {
        for (Quelm_BrickCubeUnit* cell : game.drag()->listBlock)
            worst = std::max(worst, std::fabs(cell->transform()->localScale.x - game.drag()->scale));
        game.Step();
    }
    game.Release();
    return worst;
}

const Probe kProbes[] = {
    {"lifted piece", WatchLift},
    {"lesson hand", WatchLessonHand},
    {"cleared cells", WatchRow},   {"dropped cell", WatchDrop}, {"points of a clear", WatchPoints},
    {"tray deal", WatchDeal},      {"trophy cup", WatchCup},    {"pressed button", WatchButton},
    {"new-best star", WatchStar},
};
}  // namespace

TEST(ReducedMotion, NoEffectMovesBeyondItsEndStateWhileTheSameEffectsMoveWithoutIt) {
    for (const Probe& p : kProbes) {
        SCOPED_TRACE(p.name);
        for (bool reduced : {false, true}) {
            // A new game for each run keeps one effect's leftovers out of the next. The switch is
            // set once the game exists and before the probe starts anything.
            TestGame game;
            Quelm_Settings::SetReducedMotion(reduced);
            const float worst = p.run(game);
            // Below 0.001 is rounding, above 0.02 is movement. A probe that lands between the two
            // fails in both runs.
            if (reduced) EXPECT_LT(worst, 1e-3f) << "moved with reduced motion on";
            else EXPECT_GT(worst, 0.02f) << "the probe saw no movement even with the switch off";
        }
    }
}

TEST(ReducedMotion, ASeededAutoPlayPlaysTheSameGamesFrameForFrame) {
    struct Run {
        std::vector<std::pair<int, int>> games;  // score, moves
        std::vector<long> endFrames;
        std::string board;
    };
    // Plays two whole games from seed 5 and returns what they came to. Both calls differ in
    // nothing but the switch, so a difference in the results comes from it.
    auto play = [](bool reduced) {
        TestGame::Options o;
        o.seed = 5;
        TestGame game(o);
        Quelm_Settings::SetReducedMotion(reduced);
        AutoPlay* a = nullptr;
        game.scene().Build([&](Scene& s) {
            a = s.CreateObject("AutoPlay")->AddComponent<AutoPlay>();
            a->timeScale = 4;
        });
        Run run;
        long frame = 0;
        size_t seen = 0;
        // The cap of 60 * 600 = 36000 frames ends a run that gets stuck; it then has fewer than
        // two games.
        while (a->finished.size() < 2 && frame < 60 * 600) {
            game.Step();
            ++frame;
            if (a->finished.size() > seen) {
                seen = a->finished.size();
                run.endFrames.push_back(frame);
            }
        }
        for (const auto& g : a->finished) run.games.push_back({g.score, g.moves});
        run.board = game.Board();
        return run;
    };
    const Run off = play(false), on = play(true);
    // Two runs without a finished game would compare equal, so the number of games is checked
    // first.
    ASSERT_EQ(off.games.size(), 2u);
    EXPECT_EQ(on.games, off.games);
    EXPECT_EQ(on.endFrames, off.endFrames);
    EXPECT_EQ(on.board, off.board);
}
