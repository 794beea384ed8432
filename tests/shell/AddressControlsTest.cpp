// Controls that open an address: shown only while the address is set; the privacy control opens the page
// that ships with the game unless an address is configured.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "ShellTestUtil.h"
#include "platform/Application.h"
#include "platform/GameFiles.h"
#include "services/Quelm_AdsManager.h"
#include "services/Quelm_FBController.h"
#include "shell/Quelm_LostScript.h"

namespace {
// Drives the game through taps and frame steps, and checks which address buttons are shown and
// what a tap on them opens. The tests change static address settings while a game runs, step a
// frame, and look at the scene again, so each change must show without a restart. Taps that open
// something are judged by the last entry of the recorded URLs. The half-second steps here let one
// panel settle before the next tap.
void OpenHome(TestGame& game) {
    game.StepSeconds(0.5f);
    Tap(game, "PauseButton");
    game.StepSeconds(0.5f);
    Tap(game, "ToHome");
    game.StepSeconds(0.5f);
    ASSERT_TRUE(Shown(game, "Home"));
}

// An empty folder standing in for the game's files.
std::string FreshDirForGameFiles() {
    // Static, so the folder is made on the first call and later calls return the same path.
    static const std::string d = FreshDir("nofiles");
    return d;
}

// The name must exist in the scene, since the result of Find is dereferenced unchecked.
float X(TestGame& game, const std::string& name) { return game.scene().Find(name)->rect()->anchoredPosition.x; }
}  // namespace

TEST(AddressControls, HomeShowsRateOnlyWithAStoreAddressAndKeepsTheRowCentred) {
    TestGame game;
    ASSERT_EQ(Quelm_AdsManager::storeDetailsUrl, "");
    OpenHome(game);
    EXPECT_FALSE(Shown(game, "Rate"));
    EXPECT_FALSE(Shown(game, "RateCaption"));
    ASSERT_TRUE(Shown(game, "Sound") && Shown(game, "Privacy") && Shown(game, "Quit"));
    // Positions mirrored about the centre cancel out: -150 and 150, say, add up to 0.
    EXPECT_FLOAT_EQ(X(game, "Sound") + X(game, "Quit"), 0) << "three buttons centred";
    EXPECT_FLOAT_EQ(X(game, "Privacy"), 0);
    EXPECT_FLOAT_EQ(X(game, "PrivacyCaption"), X(game, "Privacy")) << "a caption moves with its button";

    Quelm_AdsManager::storeDetailsUrl = "https://store.example/details?id=";
    // Visibility follows the address within one frame, so the button can be tapped only after this
    // step.
    game.Step();
    ASSERT_TRUE(Shown(game, "Rate"));
    EXPECT_TRUE(Shown(game, "RateCaption"));
    EXPECT_FLOAT_EQ(X(game, "Sound") + X(game, "Quit"), 0) << "four buttons centred";
    EXPECT_LT(X(game, "Sound"), X(game, "Rate"));
    EXPECT_LT(X(game, "Rate"), X(game, "Privacy"));
    Tap(game, "Rate");
    // Stops the test here if nothing was opened, as back() on an empty list is undefined.
    ASSERT_FALSE(Application::OpenedUrls().empty());
    EXPECT_EQ(Application::OpenedUrls().back(), "https://store.example/details?id=" + Application::identifier);
}

TEST(AddressControls, PrivacyOpensTheShippedPageOrTheConfiguredAddress) {
    TestGame game;
    ASSERT_EQ(Quelm_FBController::url_privacy_policy_value, "");
    game.StepSeconds(0.5f);
    Tap(game, "PauseButton");
    game.StepSeconds(0.5f);
    Tap(game, "Privacy");
    ASSERT_FALSE(Application::OpenedUrls().empty());
    EXPECT_EQ(Application::OpenedUrls().back(), "file://" + GameFiles::Dir() + "/privacy.html");
    EXPECT_TRUE(Application::IsOpenableUrl(Application::OpenedUrls().back()));

    Quelm_FBController::url_privacy_policy_value = "https://policy.example/nubra";
    game.StepSeconds(0.2f);  // a button ignores taps until its press animation is over
    Tap(game, "Privacy");
    // The first tap's entry stays in the list, so only a second opening can make this the last
    // one.
    EXPECT_EQ(Application::OpenedUrls().back(), "https://policy.example/nubra");

    // Neither an address nor the page: the control goes.
    Quelm_FBController::url_privacy_policy_value = "";
    GameFiles::SetDir(FreshDirForGameFiles());
    game.Step();
    EXPECT_FALSE(Shown(game, "Privacy"));
    EXPECT_FALSE(Shown(game, "PrivacyCaption"));
    // The folder setting is static and would outlast this game, so it is put back here; the
    // control must then return too.
    GameFiles::SetDir("");
    game.Step();
    EXPECT_TRUE(Shown(game, "Privacy"));
}

TEST(AddressControls, TheGameOverPanelOffersRatingOnlyWithAStoreAddress) {
    TestGame game;
    game.StepSeconds(0.5f);
    // Calls the game over directly instead of playing to a dead end; the two seconds give the
    // panel time to appear.
    game.lost()->GameOver(false);
    game.StepSeconds(2.f);
    ASSERT_TRUE(Shown(game, "TryAgain"));
    EXPECT_FALSE(Shown(game, "Rate"));
    Quelm_AdsManager::storeDetailsUrl = "https://store.example/details?id=";
    game.Step();
    EXPECT_TRUE(Shown(game, "Rate"));
}
