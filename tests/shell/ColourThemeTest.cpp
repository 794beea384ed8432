// Colour themes: chosen in the settings panel, shown at once on the board and the screens, stored for the
// next start; a run's own theme from the command line leaves the stored one alone; a stored name no
// theme has falls back to the first with a line.
#include <gtest/gtest.h>

#include <filesystem>

#include "ShellTestUtil.h"
#include "content/Art.h"
#include "platform/Graphics.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "presentation/ColourTheme.h"
#include "state/Quelm_Settings.h"
#include "shell/Quelm_SettingsScript.h"
#include "support/ChildProcess.h"

namespace {
// Finds the object anew at each call, so no pointer is carried over a Restart().
Color BoardPanel(TestGame& game) { return game.scene().Find("BoardPanel")->GetComponent<SpriteRenderer>()->color; }
// Compares red, green and blue exactly and leaves alpha out, so a colour drawn with another
// transparency still matches.
bool Same(Color a, Color b) { return a.r == b.r && a.g == b.g && a.b == b.b; }
}  // namespace

TEST(ColourTheme, TheSettingsRowStepsThroughEveryThemeShowingEachAtOnceAndStoresIt) {
    TestGame game;
    ASSERT_GE(ColourTheme::Count(), 3);
    // The loop below counts from theme 0, so the test has to begin on the first theme.
    EXPECT_STREQ(ColourTheme::CurrentTheme().name, "night");
    Tap(game, "PauseButton");
    game.StepSeconds(1);
    Tap(game, "Settings");
    game.StepSeconds(1);
    // The reference is kept through the whole loop: a change of theme is expected to repaint this
    // same texture, which its version number shows.
    const Texture& place = *Art::BoardPlace()->texture;
    for (int step = 1; step <= ColourTheme::Count(); ++step) {
        // Read before the tap, so that a repaint caused by this step is told apart from earlier
        // ones.
        const uint32_t placeVersion = place.version;
        Tap(game, "SettingColours");
        game.StepSeconds(0.4f);
        // Wraps after the last theme: with five themes, steps 1 to 5 expect 1, 2, 3, 4 and 0.
        const int expect = step % ColourTheme::Count();
        const UnitListColor& t = ColourTheme::Get(expect);
        EXPECT_EQ(ColourTheme::Current(), expect);
        EXPECT_EQ(Quelm_Settings::GetColourTheme(), t.name);
        // The row's second child carries the label shown to the player, which is a separate field
        // from the name that is stored.
        EXPECT_EQ(game.scene().Find("SettingColours")->transform.GetChild(1)->gameObject->GetComponent<Text>()->text, t.label);
        // Already drawn in it, behind the panel: the board, its places and the screen behind.
        EXPECT_TRUE(Same(BoardPanel(game), t.board)) << t.name;
        EXPECT_TRUE(Same(Art::PlaceColour(), t.place)) << t.name;
        EXPECT_NE(place.version, placeVersion) << t.name << ": the places were painted again";
        EXPECT_TRUE(Same(Camera::main()->backgroundColor, t.left1)) << t.name;
    }
    // Stored: the next start shows the last one chosen.
    Tap(game, "SettingColours");
    game.StepSeconds(0.4f);
    // The loop ended on theme 0, the one a fresh start shows. The extra tap moves on to theme 1,
    // so the restart can only match by reading the stored choice.
    const std::string chosen = ColourTheme::CurrentTheme().name;
    game.Restart();
    EXPECT_EQ(ColourTheme::CurrentTheme().name, chosen);
    EXPECT_TRUE(Same(BoardPanel(game), ColourTheme::CurrentTheme().board));
}

TEST(ColourTheme, ARunsOwnThemeLeavesTheStoredChoiceAndAnUnknownStoredNameFallsBack) {
    TestGame game;
    Quelm_Settings::SetColourTheme("light");
    // runTheme holds a theme's index, not its name. While it is set, ApplyStored() shows that
    // theme in place of the stored one and writes nothing back.
    Quelm_SettingsScript::runTheme = ColourTheme::Find("high-contrast");
    Quelm_SettingsScript::ApplyStored();
    EXPECT_STREQ(ColourTheme::CurrentTheme().name, "high-contrast");
    EXPECT_EQ(Quelm_Settings::GetColourTheme(), "light");

    // -1 means the run has no theme of its own, so ApplyStored() goes by the stored name again.
    Quelm_SettingsScript::runTheme = -1;
    Quelm_Settings::SetColourTheme("mauve");
    // Cleared just before the call under test, so the line found below comes from this fallback.
    Log::ClearRecent();
    Quelm_SettingsScript::ApplyStored();
    EXPECT_STREQ(ColourTheme::CurrentTheme().name, "night");
    EXPECT_EQ(Quelm_Settings::GetColourTheme(), "mauve") << "kept as it was: nothing is lost";
    EXPECT_TRUE(Log::Contains("colour theme")) << "one line says why";
}

TEST(ColourTheme, TheCommandLineListsThemesAndRefusesAnUnknownOne) {
    const std::string dir = FreshDir("themes");
    {
        ChildProcess c({"--list-themes"}, dir + "/out.txt", dir + "/err.txt");
        EXPECT_EQ(c.Wait(), 0);
        // Names and order are both fixed here. A theme that is added, renamed or moved needs this
        // text changed, and the list in the refusal below.
        EXPECT_EQ(ReadAll(dir + "/out.txt"), "night\ndusk\nlagoon\nlight\nhigh-contrast\n");
    }
    {
        ChildProcess c({"--headless", "--theme", "mauve"}, dir + "/out.txt", dir + "/err.txt");
        EXPECT_EQ(c.Wait(), 2);
        // The refusal lists the valid names on stderr, in the same order as --list-themes.
        EXPECT_NE(ReadAll(dir + "/err.txt").find("night, dusk, lagoon, light, high-contrast"), std::string::npos);
    }
    {
        // The run gets its own data folder so that the preferences it saves can be read
        // afterwards.
        ChildProcess c({"--headless", "--theme", "light", "--frames", "30", "--data-dir", dir}, dir + "/out.txt",
                       dir + "/err.txt");
        EXPECT_EQ(c.Wait(), 0) << ReadAll(dir + "/err.txt");
        // Searches for the key itself, not its value, so storing any theme during this run would
        // fail.
        EXPECT_EQ(ReadAll(dir + "/prefs.json").find("colour_theme"), std::string::npos) << "a run's theme is not stored";
    }
    std::filesystem::remove_all(dir);
}
