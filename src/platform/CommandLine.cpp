/*
 * Turns command-line arguments into an Options value by looking each one up in a static table
 * whose rows carry their own storing function. Small factories build those functions from a
 * pointer to the Options field and, for numbers, its bounds, so a row both checks and stores its
 * value. Parse walks the arguments once, handing each value to its row, and then checks the
 * combinations of options that no single row can judge. Errors travel back as text, with an empty
 * string for success. Usage prints the same table.
 */
#include "platform/CommandLine.h"

#include <limits>
#include <type_traits>

#include "platform/AdNetworks.h"
#include "platform/CalendarDate.h"
#include "platform/ParseNumber.h"

namespace {
using Options = CommandLine::Options;
using Apply = std::function<std::string(Options&, const std::string&)>;

// ---- How a row stores its value
Apply Flag(bool Options::*field) {
    // The value is ignored: Parse has already refused "--flag=value" for a row without a
    // placeholder.
    return [field](Options& o, const std::string&) { o.*field = true; return std::string(); };
}

Apply Text(std::string Options::*field) {
    return [field](Options& o, const std::string& v) {
        // An empty string in Options means the option was not given, so "--data-dir=" is refused
        // here instead of quietly selecting the default folder.
        if (v.empty()) return std::string("needs a non-empty value");
        o.*field = v;
        return std::string();
    };
}

// Words the accepted range for an error message. A long with lo = 1 and the default top gives
// "expected a whole number >= 1"; with 1 and 1000 it gives "expected a whole number from 1 to
// 1000".
template <class T> std::string Expected(T lo, T hi) {
    const char* kind = std::is_integral_v<T> ? "a whole number" : "a number";
    // An open top is only worth saying for signed counts; an unsigned range is given whole.
    if (std::is_signed_v<T> && hi == std::numeric_limits<T>::max()) return std::string("expected ") + kind + " >= " + std::to_string(lo);
    return std::string("expected ") + kind + " from " + std::to_string(lo) + " to " + std::to_string(hi);
}

// Whole text must be the number: "5x", " 5", "+5" and "" are refused, as is anything out of range.
template <class T> std::string ReadNumber(const std::string& v, T lo, T hi, T& out) {
    std::optional<T> n = ParseNumber<T>(v);
    if (!n || *n < lo || *n > hi) return "'" + v + "' is not valid (" + Expected(lo, hi) + ")";
    // Reached only after the range check, so a refused number leaves the target as it was.
    out = *n;
    return "";
}

// T is deduced from the field and from the bounds alike, so they must have exactly the same type:
// a long field takes 1L, and a plain 1 would not compile. The bounds are captured by value because
// the returned function outlives this call.
template <class T> Apply Number(T Options::*field, T lo, T hi = std::numeric_limits<T>::max()) {
    return [=](Options& o, const std::string& v) { return ReadNumber(v, lo, hi, o.*field); };
}

// For fields where "not given" differs from every number. The value is read into a local first, so
// the optional becomes set only by a valid number, and a seed of 0 still counts as given.
template <class T> Apply Number(std::optional<T> Options::*field, T lo, T hi = std::numeric_limits<T>::max()) {
    return [=](Options& o, const std::string& v) {
        T n{};
        std::string err = ReadNumber(v, lo, hi, n);
        if (err.empty()) o.*field = n;
        return err;
    };
}

// "WxH" with both sides from 64 to 8192.
Apply Size() {
    return [](Options& o, const std::string& v) {
        // The split is at the first 'x', so "640x480x2" leaves "480x2" for the height, which
        // ReadNumber refuses.
        size_t x = v.find('x');
        if (x == std::string::npos) return "'" + v + "' is not valid (expected WxH, for instance 540x960)";
        int w = 0, h = 0;
        std::string err = ReadNumber(v.substr(0, x), 64, 8192, w);
        if (err.empty()) err = ReadNumber(v.substr(x + 1), 64, 8192, h);
        // Replaces ReadNumber's message, which would quote only one side, with one that quotes the
        // whole value.
        if (!err.empty()) return "'" + v + "' is not valid (expected WxH, both from 64 to 8192)";
        // Both sides are stored together after both passed, so a bad height never leaves a new
        // width behind.
        o.width = w;
        o.height = h;
        return std::string();
    };
}

Apply AdsMode() {
    return [](Options& o, const std::string& v) {
        // ParseAdMode serves only as the check here; the option keeps the text itself.
        if (!ParseAdMode(v)) return "'" + v + "' is not valid (expected off, test, fail or slow)";
        o.ads = v;
        return std::string();
    };
}

Apply DailyDate() {
    return [](Options& o, const std::string& v) {
        std::optional<int64_t> day = CalendarDate::Parse(v);
        if (!day) return "'" + v + "' is not valid (expected a date as YYYY-MM-DD, for instance 2027-01-02)";
        o.daily = day;
        return std::string();
    };
}

// The returned pointer stays valid for the rest of the run, since Table's vector is static and
// const. Null means no row has that name.
const CommandLine::Row* Find(const std::string& name) {
    for (const auto& s : CommandLine::Table())
        if (name == s.name) return &s;
    return nullptr;
}
}  // namespace

const std::vector<CommandLine::Row>& CommandLine::Table() {
    // Built on the first call and shared from then on. The order of the rows is the order in which
    // --help lists them.
    static const std::vector<Row> table = {
        {"--help", nullptr, "show this list and exit", Flag(&Options::help)},
        {"--version", nullptr, "print the version and exit", Flag(&Options::version)},
        {"--verbose", nullptr, "also print the diagnostic lines (by default only warnings and errors)",
         Flag(&Options::verbose)},
        {"--headless", nullptr, "run without a window (fixed 1/60 s frames, no display needed)",
         Flag(&Options::headless)},
        {"--frames", "N", "stop after N frames", Number(&Options::frames, 1L)},
        {"--data-dir", "DIR", "keep stored preferences and other files in DIR (default: the per-user data folder; a fresh temporary one with --headless or --autoplay)",
         Text(&Options::dataDir)},
        {"--seed", "S", "seed of the shared random generator (default: from the clock)",
         Number(&Options::seed, 0u, std::numeric_limits<uint32_t>::max())},
        {"--screenshot", "FILE", "render offscreen (no display needed) and write the last frame to FILE as PNG",
         Text(&Options::screenshot)},
        {"--size", "WxH", "window (or offscreen screen) size in pixels, for instance 540x960", Size()},
        {"--autoplay", nullptr, "the game plays itself; prints one line per finished game and a summary",
         Flag(&Options::autoplay)},
        {"--games", "N", "with --autoplay: stop after N finished games", Number(&Options::games, 1L)},
        {"--time-scale", "K", "with --autoplay: run the game K times faster (whole number, 1 to 1000)",
         Number(&Options::timeScale, 1L, 1000L)},
        {"--print-first-frame", nullptr, "print a line once the first frame is presented (for start-up timing)",
         Flag(&Options::printFirstFrame)},
        {"--remote-config", "ADDRESS",
         "fetch remote configuration from ADDRESS (https, http or file; default: $NUBRA_REMOTE_CONFIG, then the settings)",
         Text(&Options::remoteConfig)},
        {"--config-for-visit", "ORIGIN",
         "the page at ORIGIN passed --remote-config from its link: use it for this run only, store none of its values, and fetch it only from ORIGIN or an origin listed in the settings' remote_config_origins",
         Text(&Options::configVisitOrigin)},
        {"--print-config", nullptr, "fetch remote configuration once, print every key with its value and source, exit",
         Flag(&Options::printConfig)},
        {"--no-analytics", nullptr, "record and send no analytics events during this run", Flag(&Options::noAnalytics)},
        {"--ads", "MODE", "ads for this run: off (none, the default), test (test ads), fail (every load fails), slow",
         AdsMode()},
        {"--gallery", nullptr, "show the component gallery: every effect, widget and animator, labelled",
         Flag(&Options::gallery)},
        {"--show-fps", nullptr, "show the frame-time overlay from the start (F3 shows and hides it)",
         Flag(&Options::showFps)},
        {"--notifications", nullptr, "print the reminders scheduled in the data folder (with --data-dir, that one's), exit",
         Flag(&Options::printNotifications)},
        {"--theme", "NAME", "the colour theme of this run (see --list-themes); the stored choice is left as it is",
         Text(&Options::theme)},
        {"--list-themes", nullptr, "print the colour themes' names, one per line, and exit", Flag(&Options::listThemes)},
        {"--daily", "YYYY-MM-DD", "play that date's daily puzzle (the same deals for everyone, whatever --seed)",
         DailyDate()},
        {"--print-stats", nullptr, "print the statistics kept in the data folder (with --data-dir, that one's), one per line, exit",
         Flag(&Options::printStats)},
        {"--write-demo-catalogue", "DIR",
         "write a demo catalogue of other games (remote configuration and pictures) into DIR and exit; serve DIR "
         "on 127.0.0.1 (scripts/demo-catalogue.sh does both)",
         Text(&Options::writeDemoCatalogue)},
        {"--demo-port", "PORT", "with --write-demo-catalogue: the port its addresses name (default 8765)",
         Number(&Options::demoPort, 1L, 65535L)},
    };
    return table;
}

// Stops at the first error. Options stored by earlier arguments stay in out, so after a failure
// out may be partly filled.
std::string CommandLine::Parse(const std::vector<std::string>& args, Options& out) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        std::string name = arg, value;
        bool inlineValue = false;
        if (arg.rfind("--", 0) == 0) {
            // Only the first '=' separates name from value, so a value may contain further ones:
            // "--theme=a=b" gives the value "a=b".
            size_t eq = arg.find('=');
            if (eq != std::string::npos) {
                name = arg.substr(0, eq);
                value = arg.substr(eq + 1);
                inlineValue = true;
            }
        }
        if (name == "-h") name = "--help";
        const Row* row = Find(name);
        if (!row) {
            // Anything starting with a dash is reported as a mistyped option, by name without its
            // inline value; the rest is reported as a stray argument.
            if (arg.rfind("-", 0) == 0) return "unknown option '" + name + "' (see --help)";
            return "unexpected argument '" + arg + "' (see --help)";
        }
        if (!row->value) {
            if (inlineValue) return name + " takes no value";
        } else if (!inlineValue) {
            // The next argument is the value, unless it is the next option.
            if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0)
                return name + " needs a value (" + row->value + ")";
            // Moving i on keeps the value from being read as an option in the next round. A single
            // dash does not stop it: "--frames -5" reaches the row, which refuses it. A value that
            // itself begins with "--" has to be given as "--name=value".
            value = args[++i];
        }
        std::string err = row->apply(out, value);
        if (!err.empty()) return name + ": " + err;
    }
    // Combinations are checked after the loop so that the order of arguments does not matter:
    // "--games 5 --autoplay" is as good as the reverse.
    if (out.headless && !out.screenshot.empty())
        return "--screenshot renders with SDL and cannot be combined with --headless";
    // The arguments are searched again because demoPort holds 8765 by default, so the field cannot
    // tell whether the option was given. A separate value cannot be mistaken for the option, as
    // the loop above refuses those that begin with "--".
    for (const auto& a : args)
        if (out.writeDemoCatalogue.empty() && (a == "--demo-port" || a.rfind("--demo-port=", 0) == 0))
            return "--demo-port needs --write-demo-catalogue";
    for (const char* name : {"--games", "--time-scale"})
        for (const auto& a : args)
            if (!out.autoplay && (a == name || a.rfind(std::string(name) + "=", 0) == 0))
                return std::string(name) + " needs --autoplay";
    return "";
}

std::string CommandLine::Parse(int argc, char** argv, Options& out) {
    std::vector<std::string> args;
    // Starts at 1 because argv[0] is the program's name.
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return Parse(args, out);
}

std::string CommandLine::Usage(const std::string& program) {
    std::string u = "Usage: " + program + " [options]\n\nOptions:\n";
    for (const auto& s : Table()) {
        std::string left = std::string("  ") + s.name + (s.value ? std::string(" ") + s.value : "");
        // Help texts line up at column 24. "  --frames N" is padded from 12 characters to 24,
        // while a left part of 24 or more gets two spaces and pushes its help text to the right.
        if (left.size() < 24) left.resize(24, ' ');
        else left += "  ";
        u += left + s.help + "\n";
    }
    return u;
}
