// The rating prompt: when the game-over sequence offers it, and what its stars, submit and close do.
#include <gtest/gtest.h>

#include "ShellTestUtil.h"
#include "platform/Application.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "services/Quelm_AdsManager.h"
#include "services/Quelm_FBController.h"
#include "shell/Quelm_LostScript.h"
#include "shell/Quelm_MainCanvasUI.h"
#include "shell/Quelm_PopupRate.h"
#include "shell/Quelm_RateStar.h"
#include "state/Quelm_Settings.h"
#include "support/AnalyticsLines.h"

namespace {
Quelm_PopupRate* Rate() { return Quelm_MainCanvasUI::Main()->popupRate; }

// Runs a whole game-over sequence with the given stored play count.
void GameOverAt(TestGame& game, int timePlay) {
    // Stored before the game ends, because the offer is decided on this count during the sequence.
    // The cases below expect 20 to be offered and 19 not to be, so the count is judged as it
    // stands here.
    Quelm_Settings::SetTimePlay(timePlay);
    game.lost()->GameOver(true);
    // A failed ASSERT leaves only this helper, not the test that called it, so the caller's next
    // checks still run and may fail as well.
    ASSERT_TRUE(game.StepUntil([] { return State() == St::GameOver; }, 8));
    game.StepSeconds(0.5f);
}

// The stars as text, one character each in starList order: '*' where the star shows the starOn
// sprite, '.' otherwise. Two of five lit gives "**...".
std::string Lit() {
    std::string s;
    for (auto* star : Rate()->starList) s += star->starImg->sprite == Rate()->starOn ? '*' : '.';
    return s;
}

// One row of the offer table: the stored play count, the stored rated flag, the number of plays
// between offers, and whether the prompt is expected.
struct OfferCase {
    int timePlay;
    int rated;
    int every;
    bool offered;
};
// GoogleTest finds this by the argument's type, so it has to stay in OfferCase's namespace.
// Without it a failing case is printed as raw bytes.
void PrintTo(const OfferCase& c, std::ostream* os) {
    *os << "{timePlay " << c.timePlay << ", rated " << c.rated << ", every " << c.every << ", offered "
        << c.offered << "}";
}
}  // namespace

class RatingOffer : public ::testing::TestWithParam<OfferCase> {};

TEST_P(RatingOffer, OfferedAfterTheSequenceOnWholeMultiplesUntilRated) {
    const OfferCase& c = GetParam();
    TestGame game;
    // The interval and the flag have to be in place before GameOverAt, which runs the whole
    // sequence that reads them.
    Quelm_FBController::number_play_to_popup_rate_value = c.every;
    Prefs::SetInt(Quelm_PopupRate::rate_inpopup_key, c.rated);
    GameOverAt(game, c.timePlay);
    EXPECT_EQ(Shown(game, "PopupRate"), c.offered);
    EXPECT_EQ(Shown(game, "GameOver"), !c.offered);  // the prompt stands in for the panel
}

// 20 and 40 are whole multiples of 20, while 19 and 21 miss by one on either side. A rated flag of
// 1 suppresses an otherwise due offer, an interval of 0 means no offers at all, and an interval of
// 1 offers at any count, here 3.
INSTANTIATE_TEST_SUITE_P(Cases, RatingOffer,
                         ::testing::Values(OfferCase{20, 0, 20, true}, OfferCase{40, 0, 20, true},
                                           OfferCase{21, 0, 20, false}, OfferCase{19, 0, 20, false},
                                           OfferCase{20, 1, 20, false}, OfferCase{20, 0, 0, false},
                                           OfferCase{3, 0, 1, true}));

TEST(RatingPrompt, StarsLightUpToTheOneTouchedAndFewerThanFiveOnlyClose) {
    TestGame game;
    // The interval is not set here, so this test relies on the default one dividing both 20 and
    // the 40 used further down.
    GameOverAt(game, 20);
    ASSERT_TRUE(Shown(game, "PopupRate"));
    EXPECT_TRUE(Shown(game, "TextRate"));
    EXPECT_FALSE(Shown(game, "Submit"));

    Tap(game, "Star5");
    EXPECT_EQ(Lit(), "*****");
    EXPECT_FALSE(Shown(game, "TextRate"));
    EXPECT_TRUE(Shown(game, "Submit"));
    // Touching a lower star also puts out those above it, so the row follows the last touch and
    // not the highest one.
    Tap(game, "Star4");
    EXPECT_EQ(Lit(), "****.");
    Tap(game, "Star2");
    EXPECT_EQ(Lit(), "**...");
    game.StepSeconds(0.3f);

    Log::ClearRecent();
    Tap(game, "Submit");
    EXPECT_EQ(Prefs::GetInt(Quelm_PopupRate::rate_inpopup_key), 1);
    // Two stars are lit, yet the 4star event is expected, so its name does not give the number
    // chosen.
    EXPECT_TRUE(AnalyticsLines::Contains(game.dataDir(), "event user_rate_4star"));
    EXPECT_TRUE(Application::OpenedUrls().empty());  // each game starts with none opened
    game.StepSeconds(0.5f);
    EXPECT_FALSE(Shown(game, "PopupRate"));
    EXPECT_TRUE(Shown(game, "GameOver"));

    // Rated once: never offered again.
    Tap(game, "TryAgain");
    game.StepSeconds(1);
    // 40 would be due again by count, which leaves the stored flag as the only reason for the
    // prompt to stay away.
    GameOverAt(game, 40);
    EXPECT_FALSE(Shown(game, "PopupRate"));
}

TEST(RatingPrompt, FiveStarsOpenTheStorePageAndClosingKeepsTheOfferAlive) {
    TestGame game;
    Quelm_AdsManager::storeDetailsUrl = "https://store.example/details?id=";  // as a settings file would set it
    GameOverAt(game, 20);
    Log::ClearRecent();
    Tap(game, "Close");
    EXPECT_TRUE(AnalyticsLines::Contains(game.dataDir(), "event popup_rate_close"));
    // Only a submit stores 1. Closing leaves 0, so the next due count, 40 below, offers the prompt
    // again.
    EXPECT_EQ(Prefs::GetInt(Quelm_PopupRate::rate_inpopup_key), 0);
    game.StepSeconds(0.5f);
    EXPECT_FALSE(Shown(game, "PopupRate"));
    EXPECT_TRUE(Shown(game, "GameOver"));

    Tap(game, "TryAgain");
    game.StepSeconds(1);
    GameOverAt(game, 40);
    ASSERT_TRUE(Shown(game, "PopupRate"));
    EXPECT_EQ(Lit(), ".....");  // the reset for the new game cleared the stars
    Tap(game, "Star5");
    game.StepSeconds(0.3f);
    Tap(game, "Submit");
    EXPECT_EQ(Prefs::GetInt(Quelm_PopupRate::rate_inpopup_key), 1);
    ASSERT_FALSE(Application::OpenedUrls().empty());
    EXPECT_EQ(Application::OpenedUrls().back(), Quelm_AdsManager::GetRateLink());
    // The line above compares the link with itself if both are wrong in the same way; this one
    // checks that the link really names the application.
    EXPECT_NE(Quelm_AdsManager::GetRateLink().find(Application::identifier), std::string::npos);
    game.StepSeconds(0.2f);
    EXPECT_TRUE(Shown(game, "PopupRate"));  // hidden 0.3 s after the submit, then 0.36 s for the panel
    // 0.2 + 0.6 = 0.8 s after the tap, past the 0.3 + 0.36 = 0.66 s that the hiding and the panel
    // need.
    game.StepSeconds(0.6f);
    EXPECT_FALSE(Shown(game, "PopupRate"));
    EXPECT_TRUE(Shown(game, "GameOver"));
}

TEST(RatingPrompt, ATryAgainRightAfterClosingIsNotCoveredByTheReturningGameOverPanel) {
    TestGame game;
    GameOverAt(game, 20);
    ASSERT_TRUE(Shown(game, "PopupRate"));
    Tap(game, "Close");
    game.backend().Back();  // try again before the prompt has finished closing
    game.Step();
    ASSERT_TRUE(game.StepUntil([] { return State() == St::Ingame; }, 2));
    // Long enough for a delayed return of the game-over panel to show itself; checking at once
    // could pass merely by being early.
    game.StepSeconds(1);
    EXPECT_FALSE(Shown(game, "GameOver"));
    EXPECT_FALSE(Shown(game, "PopupRate"));
    EXPECT_TRUE(Shown(game, "InGame"));
}

TEST(RatingPrompt, WithoutAStoreAddressFiveStarsOpenNothingButTheAnswerIsStillLoggedAndKept) {
    TestGame game;
    ASSERT_EQ(Quelm_AdsManager::storeDetailsUrl, "") << "the shipped settings name no store";
    GameOverAt(game, 20);
    ASSERT_TRUE(Shown(game, "PopupRate"));
    Tap(game, "Star5");
    game.StepSeconds(0.3f);
    Tap(game, "Submit");
    EXPECT_TRUE(Application::OpenedUrls().empty());  // each game starts with none opened
    EXPECT_TRUE(AnalyticsLines::Contains(game.dataDir(), "event user_rate_5star"));
    // The answer counts as given even though no page opened, so the prompt will not be offered
    // again.
    EXPECT_EQ(Prefs::GetInt(Quelm_PopupRate::rate_inpopup_key), 1);
    game.StepSeconds(1.f);
    EXPECT_FALSE(Shown(game, "PopupRate"));
    EXPECT_TRUE(Shown(game, "GameOver"));
}
