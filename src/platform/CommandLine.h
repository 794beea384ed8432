#pragma once
// The command line of `nubra`: one table of options that both the parser and --help read. An option is
// one row of the table in CommandLine.cpp plus its field in Options.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class CommandLine {
public:
    struct Options {
        bool help = false;
        bool version = false;
        bool verbose = false;          // echo the diagnostic lines too, not only warnings and errors
        bool headless = false;         // no window: the deterministic backend
        long frames = 0;               // stop after this many frames; 0 = no limit
        std::string dataDir;           // empty: SDL's per-user preference path
        std::optional<uint32_t> seed;  // none: seeded from the clock
        std::string screenshot;        // PNG of the last frame, rendered offscreen; empty = none
        bool autoplay = false;         // the game plays itself; one line per finished game
        long games = 0;                // with autoplay: stop after this many games; 0 = no limit
        long timeScale = 1;            // with autoplay: the engine time scale
        int width = 0, height = 0;     // --size: window or screen size in pixels; 0 = the backend's default
        bool printFirstFrame = false;  // a line on stdout once the first frame is presented
        std::string remoteConfig;      // remote-configuration address; empty = environment, then settings
        // The page's origin when a link gave remoteConfig: it applies to this visit only (nothing of it is
        // stored) and is fetched only from this origin or one the settings list.
        std::string configVisitOrigin;
        bool printConfig = false;      // fetch once, print every remote value, exit
        bool noAnalytics = false;      // nothing is recorded or sent during this run
        std::string ads;               // ad networks' mode for this run (off, test, fail, slow); empty = the setting
        bool gallery = false;          // the component gallery instead of the game
        bool showFps = false;          // the frame-time overlay from the start (F3 toggles it)
        bool printNotifications = false;  // print the reminders scheduled in the data folder, exit
        bool printStats = false;       // print the player's statistics from the data folder, exit
        std::string theme;             // --theme: the colour theme of this run (checked against the list by main)
        bool listThemes = false;       // print the colour themes' names, exit
        std::optional<int64_t> daily;  // --daily: every game of the run is that date's puzzle (days since 1970-01-01)
        std::string writeDemoCatalogue;  // folder to write the demo catalogue into, then exit
        long demoPort = 8765;          // the port the demo catalogue's addresses name

        // A window on the player's own data folder: the only run whose reminders go to the desktop (a
        // test, an auto-played or headless run, a screenshot or the gallery keeps them in its folder).
        bool PlayersOwnRun() const {
            return dataDir.empty() && !headless && !autoplay && screenshot.empty() && !gallery;
        }
    };

    // One option. apply stores the value (empty for a flag) and returns "" or what is wrong with it.
    struct Row {
        const char* name;   // "--frames"
        const char* value;  // placeholder for --help ("N"); null for a flag
        const char* help;
        std::function<std::string(Options&, const std::string&)> apply;
    };
    static const std::vector<Row>& Table();

    // Reads the arguments after the program name into out. Returns "" on success, else one line for
    // stderr. "--name value" and "--name=value" are both accepted; a later repeat wins.
    static std::string Parse(const std::vector<std::string>& args, Options& out);
    static std::string Parse(int argc, char** argv, Options& out);
    static std::string Usage(const std::string& program);
};
