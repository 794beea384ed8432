// Menus by keyboard: on every panel (home, pause, settings, game over, rating prompt, the tutorial's
// board) Tab reaches every control a tap could reach and comes round again, Shift+Tab steps back, the
// arrows move towards the control that lies that way, and Enter presses the focused one. The panels are
// reached by keys too: Escape for pause, Tab and Enter from there.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "core/Quelm_MainObjControl.h"
#include "core/Quelm_NextViewer.h"
#include "core/Quelm_PlaneView.h"
#include "platform/UI.h"
#include "services/Quelm_FBController.h"
#include "shell/DailyPanel.h"
#include "shell/DailyPuzzle.h"
#include "shell/StatsPanel.h"
#include "shell/KeyboardFocus.h"
#include "shell/Quelm_LostScript.h"
#include "shell/Quelm_MainCanvasUI.h"
#include "shell/Quelm_PopupRate.h"
#include "shell/Quelm_SettingsScript.h"
#include "shell/ShellTestUtil.h"
#include "state/Quelm_Settings.h"

namespace {
KeyboardFocus* Focus() { return Quelm_MainCanvasUI::Main()->gameObject->GetComponent<KeyboardFocus>(); }
std::string FocusedName() { return Focus()->focused() ? Focus()->focused()->name : std::string("(none)"); }
std::vector<GameObject*> Controls(TestGame& game) { return game.scene().events().Controls(); }

// Tabs until the named control has the focus; false when a whole round did not reach it.
bool TabTo(TestGame& game, const std::string& name) {
    for (int i = 0; i < 30; ++i) {
        if (Focus()->focused() && FocusedName() == name) return true;
        game.PressKey(Key::Tab);
    }
    return false;
}

void PauseByKeys(TestGame& game) {
    game.backend().Back();
    game.StepSeconds(0.6f);
    ASSERT_EQ(State(), St::Pause);
}

void GameOverAt(TestGame& game, int timePlay) {
    Quelm_Settings::SetTimePlay(timePlay);
    game.lost()->GameOver(true);
    ASSERT_TRUE(game.StepUntil([] { return State() == St::GameOver; }, 8));
    game.StepSeconds(0.5f);
}

TestGame::Options FirstLaunch() {
    TestGame::Options o;
    o.timePlay = std::nullopt;
    return o;
}

struct PanelCase {
    const char* name;
    bool firstLaunch;
    std::function<void(TestGame&)> open;
    const char* press;                  // the control Enter is tried on
    std::function<bool()> pressed;      // its effect, within two seconds
};

const PanelCase kPanels[] = {
    {"pause", false, PauseByKeys, "Resume", [] { return State() == St::Ingame; }},
    {"home", false,
     [](TestGame& g) {
         PauseByKeys(g);
         ASSERT_TRUE(TabTo(g, "ToHome"));
         g.PressKey(Key::Enter);
         g.StepSeconds(0.6f);
         ASSERT_EQ(State(), St::Home);
     },
     "Play", [] { return State() == St::Ingame; }},
    {"settings", false,
     [](TestGame& g) {
         PauseByKeys(g);
         ASSERT_TRUE(TabTo(g, "Settings"));
         g.PressKey(Key::Enter);
         g.StepSeconds(0.6f);
         ASSERT_TRUE(Quelm_MainCanvasUI::Main()->settingsScript->IsShown());
     },
     "Done", [] { return !Quelm_MainCanvasUI::Main()->settingsScript->IsShown(); }},
    {"statistics", false,
     [](TestGame& g) {
         PauseByKeys(g);
         ASSERT_TRUE(TabTo(g, "Stats"));
         g.PressKey(Key::Enter);
         g.StepSeconds(0.6f);
         ASSERT_TRUE(Quelm_MainCanvasUI::Main()->statsPanel->IsShown());
     },
     "StatsDone", [] { return !Quelm_MainCanvasUI::Main()->statsPanel->IsShown(); }},
    {"daily puzzle", false,
     [](TestGame& g) {
         PauseByKeys(g);
         ASSERT_TRUE(TabTo(g, "ToHome"));
         g.PressKey(Key::Enter);
         g.StepSeconds(0.6f);
         ASSERT_TRUE(TabTo(g, "Daily"));
         g.PressKey(Key::Enter);
         g.StepSeconds(0.6f);
         ASSERT_TRUE(Quelm_MainCanvasUI::Main()->dailyPanel->IsShown());
     },
     "PlayDaily", [] { return DailyPuzzle::Active() && State() == St::Ingame; }},
    {"game over", false, [](TestGame& g) { GameOverAt(g, 21); }, "TryAgain", [] { return State() == St::Ingame; }},
    {"rating prompt", false, [](TestGame& g) { GameOverAt(g, 20); }, "Close",
     [] { return !Quelm_MainCanvasUI::Main()->popupRate->popup->activeSelf(); }},
    {"tutorial", true, [](TestGame& g) { g.StepSeconds(0.5f); }, "Skip", [] { return !InTutorial(); }},
};
}  // namespace

TEST(PanelKeys, TabReachesEveryControlOfEachPanelAndEnterPressesTheFocusedOne) {
    for (const PanelCase& c : kPanels) {
        SCOPED_TRACE(c.name);
        TestGame game(c.firstLaunch ? FirstLaunch() : TestGame::Options{});
        Quelm_FBController::number_play_to_popup_rate_value = 20;
        c.open(game);
        if (::testing::Test::HasFatalFailure()) return;
        const std::vector<GameObject*> controls = Controls(game);
        ASSERT_FALSE(controls.empty());
        std::set<GameObject*> want(controls.begin(), controls.end()), seen;
        // In play the pieces are stops of the same round (they are picked, not focused).
        const int stops = (int)controls.size() + (State() == St::Ingame ? 3 : 0);
        for (int i = 0; i < stops + 1; ++i) {
            game.PressKey(Key::Tab);
            if (Focus()->focused()) seen.insert(Focus()->focused());
            EXPECT_TRUE(Focus()->ringShown()) << "after Tab " << i;
        }
        EXPECT_EQ(seen, want);
        // Shift+Tab goes back to where the previous Tab was.
        GameObject* at = Focus()->focused();
        if (at) {
            game.PressKey(Key::Tab);
            game.PressKey(Key::BackTab);
            EXPECT_EQ(Focus()->focused(), at);
        }
        ASSERT_TRUE(TabTo(game, c.press)) << "focused: " << FocusedName();
        game.PressKey(Key::Enter);
        EXPECT_TRUE(game.StepUntil(c.pressed, 2)) << "Enter on " << c.press;
        // Once the panel has gone the ring is on nothing that has gone with it.
        game.StepSeconds(1);
        if (Focus()->ringShown() && Focus()->focused()) {
            std::vector<GameObject*> now = Controls(game);
            EXPECT_NE(std::find(now.begin(), now.end(), Focus()->focused()), now.end()) << FocusedName();
        }
    }
}

TEST(PanelKeys, ArrowsMoveTheFocusTowardsTheControlThatLiesThatWay) {
    TestGame game;
    PauseByKeys(game);
    game.PressKey(Key::Tab);
    EXPECT_EQ(FocusedName(), "Resume") << "the first key lands on the panel's main action";
    struct Step {
        Key key;
        const char* to;
    } steps[] = {{Key::Down, "NewGame"}, {Key::Down, "Stats"}, {Key::Down, "ToHome"}, {Key::Down, "Analytics"}, {Key::Left, "Sound"},
                 {Key::Left, "Sound"},   {Key::Right, "Analytics"}, {Key::Up, "ToHome"}};
    for (const Step& s : steps) {
        game.PressKey(s.key);
        EXPECT_EQ(FocusedName(), s.to);
    }
    // A touch hides the ring; the next key shows it again where it was.
    game.PressAtScreen({5, 5});
    game.ReleaseAtScreen({5, 5});
    EXPECT_FALSE(Focus()->ringShown());
    game.PressKey(Key::Enter);  // only shows the ring: nothing is pressed unseen
    EXPECT_TRUE(Focus()->ringShown());
    EXPECT_EQ(State(), St::Pause);
}

TEST(PanelKeys, AWholeGameStartsPausesAndComesBackByKeysAlone) {
    TestGame game;
    // Pause, go home, play again, all by keys; the game on the board is the one left.
    const int cells = game.CellCount();
    game.PressKey(Key::Digit1);
    game.PressKey(Key::Enter);
    game.StepSeconds(1);
    const int placed = game.CellCount();
    EXPECT_GT(placed, cells);
    PauseByKeys(game);
    ASSERT_TRUE(TabTo(game, "ToHome"));
    game.PressKey(Key::Enter);
    game.StepSeconds(0.6f);
    ASSERT_EQ(State(), St::Home);
    EXPECT_EQ(FocusedName(), "Play") << "the ring follows onto the new panel";
    game.PressKey(Key::Enter);
    game.StepSeconds(0.6f);
    EXPECT_EQ(State(), St::Ingame);
    EXPECT_EQ(game.CellCount(), placed);
}

TEST(PanelKeys, TheLessonTakesItsFirstPieceByKeysOnlyOnItsTarget) {
    TestGame game(FirstLaunch());
    game.StepSeconds(0.5f);
    ASSERT_TRUE(InTutorial());
    game.PressKey(Key::Tab);
    Quelm_PlaneView* drag = Quelm_MainObjControl::Instant()->planeViewCrt;
    ASSERT_TRUE(drag->HoldsPiece());
    const Vec2 target = drag->cellTutAcepted;
    // Beside the target the lesson refuses, as it refuses a drop there.
    Vec2 beside(target.R, target.C == 0 ? 1 : target.C - 1);
    auto walkTo = [&](Vec2 to) {
        while (drag->keyPlace().R < to.R) game.PressKey(Key::Up);
        while (drag->keyPlace().R > to.R) game.PressKey(Key::Down);
        while (drag->keyPlace().C < to.C) game.PressKey(Key::Right);
        while (drag->keyPlace().C > to.C) game.PressKey(Key::Left);
    };
    const int before = game.CellCount(), slot = drag->selected;
    walkTo(beside);
    game.PressKey(Key::Enter);
    game.StepSeconds(0.3f);
    EXPECT_EQ(game.CellCount(), before);
    EXPECT_TRUE(drag->HoldsPiece());
    walkTo(target);
    game.PressKey(Key::Enter);
    game.Step();
    EXPECT_FALSE(drag->HoldsPiece());
    EXPECT_EQ(game.slot(slot)->state, Quelm_NextViewer::State::Null) << "placed: the lesson moves on";
}
