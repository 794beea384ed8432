// Play-time tracking: the reported duration and its running average, and the offer made when the
// application returns to the foreground.
#include <gtest/gtest.h>

#include "ShellTestUtil.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "services/Quelm_FBController.h"
#include "services/Quelm_SmartMoreAppHandler.h"
#include "shell/Quelm_MainCanvasUI.h"
#include "shell/Quelm_PauseScript.h"
#include "shell/Quelm_TimeCtr.h"
#include "state/Quelm_Settings.h"
#include "support/AnalyticsLines.h"

namespace {
Quelm_TimeCtr* Tracker() { return Quelm_MainCanvasUI::Main()->timeCtr; }

// Steps until exactly `seconds` of game time have passed since the current game began.
void PlayFor(TestGame& game, float seconds) {
    float left = seconds - (Time::time() - Tracker()->durationPlay);
    game.Step((int)std::lround(left * 60));
}

// A catalogue with one entry, so the cross-promotion pop-up has something to offer.
void OneCatalogueEntry() {
    MoreApp::AdsItemType2 e;
    e.storeUrl = "https://nubra.example/store/details?id=other";
    auto& lists = Quelm_SmartMoreAppHandler::instance->adsinfo.smart_more_app;
    lists.list_big_ad = {e};
    lists.list_small_ad = {e};
}
}  // namespace

TEST(PlayTime, AGameIsReportedWithTheRunningAverageInMinutes) {
    TestGame game;
    PlayFor(game, 90);
    Log::ClearRecent();
    Tracker()->LogDurationPlay();
    EXPECT_EQ(Quelm_Settings::GetTimePlayForDuration(), 1);
    EXPECT_EQ(Quelm_Settings::GetDuration_Avg(), 90);
    EXPECT_TRUE(AnalyticsLines::Contains(game.dataDir(), "event level_up_time_play duration=1.500000"));
    EXPECT_TRUE(AnalyticsLines::Contains(game.dataDir(), "event level_up_time_play duration_avg=1.500000"));

    // A 31-second game after it: the average (31 + 90) / 2 = 60.5 is stored as 60 (a half goes to the
    // even neighbour) but logged unrounded.
    Tracker()->durationPlay = Time::time() - 31;
    Log::ClearRecent();
    Tracker()->LogDurationPlay();
    EXPECT_EQ(Quelm_Settings::GetTimePlayForDuration(), 2);
    EXPECT_EQ(Quelm_Settings::GetDuration_Avg(), 60);
    EXPECT_TRUE(AnalyticsLines::Contains(game.dataDir(), "event level_up_time_play duration_avg=1.008333"));

    // A new game from the pause panel reports the game it abandons.
    Tap(game, "PauseButton");
    game.StepSeconds(0.5f);
    Tap(game, "NewGame");
    EXPECT_EQ(Quelm_Settings::GetTimePlayForDuration(), 3);
}

TEST(PlayTime, AGameInterruptedByTheBackgroundIsNotReported) {
    TestGame game;
    game.Background();
    game.Foreground();
    EXPECT_TRUE(Tracker()->isPaused);
    PlayFor(game, 40);
    Tracker()->LogDurationPlay();
    EXPECT_EQ(Quelm_Settings::GetTimePlayForDuration(), 0);
    EXPECT_EQ(Quelm_Settings::GetDuration_Avg(), 0);

    // The next game is reported again.
    Tap(game, "PauseButton");
    game.StepSeconds(0.5f);
    Tap(game, "NewGame");
    game.StepSeconds(1);
    EXPECT_FALSE(Tracker()->isPaused);
    Tracker()->LogDurationPlay();
    EXPECT_EQ(Quelm_Settings::GetTimePlayForDuration(), 1);
}

TEST(PlayTime, ReturnToTheForegroundOffersThePopUpAtMostOncePerIntervalAndOnlyInGame) {
    TestGame game;
    Quelm_FBController::home_ads_ratio_value = 100;
    Quelm_FBController::mobile_network_ads_ratio_value = 0;
    Quelm_FBController::time_display_fullscreen_ads_value = 2;
    OneCatalogueEntry();
    game.StepSeconds(2.5f);  // past the interval since the start of the run

    game.Background();
    game.Foreground();
    EXPECT_EQ(State(), St::MoreApp);
    EXPECT_TRUE(Shown(game, "Popup"));
    Tap(game, "Continue");
    EXPECT_EQ(State(), St::Ingame);

    // Back again within 2 s: no second offer.
    game.StepSeconds(0.5f);
    game.Background();
    game.Foreground();
    EXPECT_EQ(State(), St::Ingame);

    // Past the interval but paused: the pop-up needs a game in play.
    game.StepSeconds(2.5f);
    Quelm_MainCanvasUI::Main()->pauseScript->PauseGame();
    game.StepSeconds(0.5f);
    game.Background();
    game.Foreground();
    EXPECT_EQ(State(), St::Pause);
    EXPECT_FALSE(Shown(game, "Popup"));
}
