// The `nubra` command line: the parser's table of cases, and the executable run for real.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "EngineTestUtil.h"
#include "support/ChildProcess.h"
#include "platform/CommandLine.h"

namespace {
using Options = CommandLine::Options;

struct Case {
    std::vector<std::string> args;
    std::string error;  // part of the message; empty: must parse
    // The default lets the rows that expect an error leave this out.
    Options want{};     // compared when it parses
};

// Starts from default options and changes only what the callback sets. The untouched fields are
// compared as well, so a row also checks that its arguments leave those at their defaults.
Options With(std::function<void(Options&)> f) {
    Options o;
    f(o);
    return o;
}

// Compares field by field to let a failure name the option that differs. A field takes part only
// if it has a line here.
void ExpectSame(const Options& got, const Options& want, const std::string& label) {
    EXPECT_EQ(got.help, want.help) << label;
    EXPECT_EQ(got.headless, want.headless) << label;
    EXPECT_EQ(got.frames, want.frames) << label;
    EXPECT_EQ(got.dataDir, want.dataDir) << label;
    EXPECT_EQ(got.seed, want.seed) << label;
    EXPECT_EQ(got.screenshot, want.screenshot) << label;
    EXPECT_EQ(got.verbose, want.verbose) << label;
    EXPECT_EQ(got.version, want.version) << label;
}

// The brackets keep an empty list visible as [], and {"--frames", "5"} becomes [--frames 5].
std::string Join(const std::vector<std::string>& v) {
    std::string s;
    for (auto& a : v) s += (s.empty() ? "" : " ") + a;
    return "[" + s + "]";
}
}  // namespace

TEST(CommandLine, ParsesGoodArgumentsAndNamesWhatIsWrongWithBadOnes) {
    // The rows fix the parser's rules. A value may follow as the next argument or after =, and a
    // repeated option keeps its last value. A following --headless is not taken as the value of
    // --frames, but -3 is, and is then refused as invalid. Numbers must be digits from end to end,
    // so "5x" and " 5" fail. Seeds run up to 4294967295, which is 2^32 - 1; one more is refused.
    const std::vector<Case> cases = {
        {{}, "", {}},
        {{"--headless", "--frames", "5"}, "", With([](Options& o) { o.headless = true; o.frames = 5; })},
        {{"--frames=7"}, "", With([](Options& o) { o.frames = 7; })},
        {{"--frames", "3", "--frames", "9"}, "", With([](Options& o) { o.frames = 9; })},
        {{"--data-dir", "/tmp/a b"}, "", With([](Options& o) { o.dataDir = "/tmp/a b"; })},
        {{"--seed", "0"}, "", With([](Options& o) { o.seed = 0u; })},
        {{"--seed", "4294967295"}, "", With([](Options& o) { o.seed = 4294967295u; })},
        {{"--screenshot", "shot.png", "--frames", "30"}, "",
         With([](Options& o) { o.screenshot = "shot.png"; o.frames = 30; })},
        {{"--help"}, "", With([](Options& o) { o.help = true; })},
        {{"--verbose", "--version"}, "", With([](Options& o) { o.verbose = true; o.version = true; })},
        {{"-h"}, "", With([](Options& o) { o.help = true; })},

        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--bogus=1"}, "unknown option '--bogus'"},
        {{"-x"}, "unknown option '-x'"},
        {{"stray"}, "unexpected argument 'stray'"},
        {{"--frames"}, "--frames needs a value"},
        {{"--frames", "--headless"}, "--frames needs a value"},
        {{"--data-dir"}, "--data-dir needs a value"},
        {{"--data-dir="}, "non-empty"},
        {{"--frames", "abc"}, "--frames: 'abc' is not valid"},
        {{"--frames", "5x"}, "'5x' is not valid"},
        {{"--frames", " 5"}, "is not valid"},
        {{"--frames", "0"}, ">= 1"},
        {{"--frames", "-3"}, "'-3' is not valid"},
        {{"--frames", "99999999999999999999999"}, "is not valid"},
        {{"--seed", "4294967296"}, "--seed: '4294967296' is not valid"},
        {{"--seed", "-1"}, "--seed: '-1' is not valid"},
        {{"--seed", "x"}, "from 0 to 4294967295"},
        {{"--headless=yes"}, "--headless takes no value"},
        {{"--headless", "--screenshot", "x.png"}, "cannot be combined"},
    };
    for (const Case& c : cases) {
        // Fresh for each row, so nothing set by an earlier row can carry over.
        Options got;
        std::string err = CommandLine::Parse(c.args, got);
        if (c.error.empty()) {
            EXPECT_EQ(err, "") << Join(c.args);
            ExpectSame(got, c.want, Join(c.args));
        } else {
            // Looks for a part of the message, which leaves the wording around it free to change.
            // A bad row that parses also fails here, since an empty message cannot contain the
            // expected part.
            EXPECT_NE(err.find(c.error), std::string::npos) << Join(c.args) << " gave: " << err;
        }
    }
}

// Only the player's own window run hands reminders to the desktop; every run on another folder, and every
// run that makes a temporary one, keeps them to itself.
TEST(CommandLine, OnlyAWindowOnThePlayersOwnFolderIsThePlayersOwnRun) {
    const struct {
        std::vector<std::string> args;
        bool own;
    } cases[] = {
        {{}, true},
        {{"--frames", "10", "--seed", "3", "--size", "800x600", "--show-fps"}, true},
        {{"--data-dir", "/elsewhere"}, false},
        {{"--headless"}, false},
        {{"--autoplay"}, false},
        {{"--screenshot", "shot.png"}, false},
        {{"--gallery"}, false},
    };
    for (const auto& c : cases) {
        Options o;
        ASSERT_EQ(CommandLine::Parse(c.args, o), "") << Join(c.args);
        EXPECT_EQ(o.PlayersOwnRun(), c.own) << Join(c.args);
    }
}

TEST(CommandLine, HelpListsEveryOption) {
    std::string usage = CommandLine::Usage("nubra");
    // Walks the parser's own table, so an option added there is covered without a change here.
    for (const auto& row : CommandLine::Table()) EXPECT_NE(usage.find(row.name), std::string::npos) << row.name;
}

TEST(NubraExecutable, RunsHeadlessWithoutADisplayAndRefusesUnknownOptions) {
    namespace fs = std::filesystem;
    std::string dir = FreshDir("exe");
    // The child's stderr goes to a file, both to be searched and to be printed when a check fails.
    std::string err = dir + "/stderr.txt";

    EXPECT_EQ(RunNubra({"--headless", "--frames", "5", "--data-dir", dir + "/data"}, err), 0) << ReadAll(err);
    EXPECT_TRUE(fs::exists(dir + "/data/prefs.json")) << "preferences are saved on the way out";

    std::string shot = dir + "/shot.png";
    // SDL's offscreen driver loads the system's EGL, which leaks a few KB at start-up: in a sanitizer
    // build that is not ours to report (the headless run above still is checked).
    EXPECT_EQ(RunNubra({"--screenshot", shot, "--frames", "3", "--data-dir", dir + "/data"}, err,
                       {"ASAN_OPTIONS=detect_leaks=0"}),
              0)
        << ReadAll(err);
    // file_size throws on a missing file, so a missing picture counts as 0 bytes and simply fails
    // the check.
    EXPECT_GT(fs::exists(shot) ? fs::file_size(shot) : 0, 1000u) << "the demo frame is written without a display";

    // Exit code 2 stands for a command line that was refused, whether for an unknown option or for
    // a bad value as in the run with "x".
    EXPECT_EQ(RunNubra({"--bogus"}, err), 2);
    EXPECT_NE(ReadAll(err).find("unknown option '--bogus'"), std::string::npos) << ReadAll(err);
    EXPECT_EQ(RunNubra({"--frames", "x"}, err), 2);
    // EXPECT checks let the test go on after a failure, so the directory is removed in that case
    // too.
    fs::remove_all(dir);
}

TEST(NubraExecutable, SaysWhatItIsAndWhyItCannotStart) {
    namespace fs = std::filesystem;
    std::string dir = FreshDir("exe-msg");
    std::string err = dir + "/stderr.txt", out = dir + "/stdout.txt";

    EXPECT_EQ(RunNubra({"--version"}, err, {}, out), 0) << ReadAll(err);
    // rfind with position 0 can match only at the start, which makes this a "begins with" test.
    EXPECT_EQ(ReadAll(out).rfind("nubra ", 0), 0u) << ReadAll(out);
    // "nubra \n" is 7 characters, so at least one more has to be in the output.
    EXPECT_GT(ReadAll(out).size(), std::string("nubra \n").size()) << "a version number follows the name";

    // No DISPLAY, no WAYLAND_DISPLAY (RunNubra drops both) and no driver asked for: a window would be
    // invisible, so the game refuses instead of running unseen.
    EXPECT_EQ(RunNubra({"--data-dir", dir + "/data"}, err), 1);
    // This refusal exits with 1, unlike the 2 for a bad command line, and must tell the user both
    // ways out.
    EXPECT_NE(ReadAll(err).find("no display found; use --headless or set DISPLAY"), std::string::npos) << ReadAll(err);
    EXPECT_FALSE(fs::exists(dir + "/data/prefs.json")) << "nothing is started or stored before the refusal";
    fs::remove_all(dir);
}

TEST(NubraExecutable, FindsItsFontsThroughFontconfigAndSaysSoWhenThereAreNone) {
    namespace fs = std::filesystem;
    std::string dir = FreshDir("exe-font");
    fs::create_directories(dir + "/fonts");
    {
        // The inner scope closes the stream, which writes the file out before the child process
        // reads it.
        std::ofstream conf(dir + "/fonts.conf");
        conf << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig><dir>" << dir
             << "/fonts</dir><cachedir>" << dir << "/cache</cachedir></fontconfig>\n";
    }
    // FONTCONFIG_FILE replaces the system's configuration, so the child sees only the fonts in
    // this directory, which is still empty. The cache is kept inside the test directory as well.
    const std::vector<std::string> env = {"FONTCONFIG_FILE=" + dir + "/fonts.conf", "ASAN_OPTIONS=detect_leaks=0"};
    const std::vector<std::string> args = {"--screenshot", dir + "/shot.png", "--frames", "3", "--data-dir", dir + "/data"};
    std::string err = dir + "/stderr.txt";

    // No font at all: a clear refusal, not a game without text.
    EXPECT_EQ(RunNubra(args, err, env), 1);
    EXPECT_NE(ReadAll(err).find("no font found"), std::string::npos) << ReadAll(err);
    // The message also has to name a package that provides a font.
    EXPECT_NE(ReadAll(err).find("fonts-dejavu-core"), std::string::npos) << ReadAll(err);

    // Another sans font only: the game runs with it and names the stand-in.
    const std::string other = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf";
    // This half runs only where the font is installed at this path; elsewhere the test ends with
    // the refusal above.
    if (fs::exists(other)) {
        // The link's file name does not mention the font, so the family in the expected message
        // cannot have been taken from it.
        fs::create_symlink(other, dir + "/fonts/stand-in.ttf");
        EXPECT_EQ(RunNubra(args, err, env), 0) << ReadAll(err);
        EXPECT_NE(ReadAll(err).find("DejaVu Sans Bold is not installed; using DejaVu Sans Mono"), std::string::npos)
            << ReadAll(err);
        EXPECT_TRUE(fs::exists(dir + "/shot.png"));
    }
    fs::remove_all(dir);
}

TEST(NubraExecutable, AWindowLargerThanTheScreenSaysHowItWasShrunk) {
    namespace fs = std::filesystem;
    // The test needs a virtual X server with a known screen size, so it is skipped where xvfb-run
    // is missing.
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    std::string dir = FreshDir("exe-size");
    auto run = [&](const std::string& size) {
        // The dummy audio driver avoids the need for a sound device, and -a lets xvfb-run pick a
        // free display number. The inner quotes keep the screen settings one argument. The line
        // goes through the shell, so the directory must not contain spaces.
        std::string cmd = "SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 1280x1024x24' " + std::string(NUBRA_EXE) +
                          " --size " + size + " --frames 5 --data-dir " + dir + "/data >/dev/null 2>" + dir + "/err.txt";
        return std::system(cmd.c_str());
    };
    ASSERT_EQ(run("4000x3000"), 0) << ReadAll(dir + "/err.txt");
    std::string err = ReadAll(dir + "/err.txt");
    // 90 % of 1280x1024 is 1152x921. The width is the tighter limit: 1152 / 4000 = 0.288, and 3000
    // x 0.288 = 864, so the 4:3 shape is kept.
    EXPECT_NE(err.find("--size 4000x3000 does not fit the screen (1280x1024 usable, 90 % of it at most); the window is 1152x864"),
              std::string::npos)
        << err;
    // 600x800 lies within 1152x921. The redirection starts err.txt afresh, so the message of the
    // first run cannot be found in it.
    ASSERT_EQ(run("600x800"), 0) << ReadAll(dir + "/err.txt");
    EXPECT_EQ(ReadAll(dir + "/err.txt").find("does not fit the screen"), std::string::npos) << "a size that fits is kept quietly";
    fs::remove_all(dir);
}

TEST(NubraExecutable, WithoutAnAudioDeviceSaysSoInOneLineAndNothingFromTheSoundLibrary) {
    namespace fs = std::filesystem;
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    std::string dir = FreshDir("exe-nosound");
    // ALSA asked for a device that no machine has: what a machine without sound cards goes through.
    std::string cmd = "SDL_AUDIODRIVER=alsa AUDIODEV=nubra-no-such-device xvfb-run -a " + std::string(NUBRA_EXE) +
                      " --autoplay --frames 120 --time-scale 20 --data-dir " + dir + "/data >/dev/null 2>" + dir + "/err.txt";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << ReadAll(dir + "/err.txt");
    const std::string err = ReadAll(dir + "/err.txt");
    EXPECT_EQ(err, "warning: no sound: no audio output was found; the game plays silently\n");
    EXPECT_EQ(err.find("ALSA"), std::string::npos) << err;
    fs::remove_all(dir);
}

TEST(NubraExecutable, PrintsWarningsAndErrorsAloneUnlessVerbose) {
    namespace fs = std::filesystem;
    std::string dir = FreshDir("exe-log");
    std::string err = dir + "/stderr.txt", out = dir + "/stdout.txt";
    // One self-played game at 100 times the speed, with a fixed seed so that both runs below are
    // given the same game.
    const std::vector<std::string> play = {"--headless", "--autoplay", "--games", "1", "--time-scale", "100", "--seed", "1"};
    ASSERT_EQ(RunNubra(play, err, {}, out), 0) << ReadAll(err);
    std::string quiet = ReadAll(err);
    for (const char* diagnostic : {"event ", "IsFullSquare", "random seed", "Wait game over"})
        EXPECT_EQ(quiet.find(diagnostic), std::string::npos) << diagnostic << " in:\n" << quiet.substr(0, 400);
    EXPECT_NE(ReadAll(out).find("1 games"), std::string::npos);

    // The same arguments plus one flag: that "event " and IsFullSquare turn up now shows that the
    // quiet run held them back and did not merely lack them.
    std::vector<std::string> verbose = play;
    verbose.push_back("--verbose");
    ASSERT_EQ(RunNubra(verbose, err, {}, out), 0);
    std::string loud = ReadAll(err);
    EXPECT_NE(loud.find("event "), std::string::npos) << loud.substr(0, 400);
    EXPECT_NE(loud.find("IsFullSquare"), std::string::npos);
    EXPECT_EQ(ReadAll(out).find("event "), std::string::npos) << "diagnostics never mix into the games on stdout";
    fs::remove_all(dir);
}

TEST(LogLevels, EveryLineIsKeptForTestsWhateverIsEchoed) {
    Log::ClearRecent();
    // The level is shared by the whole process, so a test that changes it has to restore it for
    // this check to hold. At this level the Info line is not echoed, yet it must be found below.
    ASSERT_EQ(Log::echoLevel(), Log::Level::Warn) << "warnings and errors by default";
    Log::Info("a diagnostic line");
    Log::Warn("a warning line");
    Log::Error("an error line");
    EXPECT_TRUE(Log::Contains("a diagnostic line"));
    EXPECT_TRUE(Log::Contains("warning: a warning line"));
    EXPECT_TRUE(Log::Contains("error: an error line"));
}
