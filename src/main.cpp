// The `nubra` executable: command line, backend choice, the frame loop. The browser build (emscripten)
// is the same program: the page's animation frames drive it, and node runs it headless.
#ifndef __EMSCRIPTEN__
#include <SDL2/SDL.h>
#endif

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <variant>

#include "content/AppIcon.h"
#include "content/Backdrop.h"
#include "presentation/ColourTheme.h"
#include "content/DemoCatalogue.h"
#include "content/GalleryScene.h"
#include "presentation/FPSDisplay.h"
#include "content/LoadingScene.h"
#include "content/MainScene.h"
#include "platform/AdNetworks.h"
#include "platform/Application.h"
#include "platform/Backend.h"
#include "platform/CommandLine.h"
#include "platform/DataDirLock.h"
#include "platform/GameFiles.h"
#include "platform/FileRead.h"
#include "platform/Http.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/PrintableText.h"
#include "platform/QuitSignals.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/UI.h"
#include "platform/Services.h"
#include "platform/Settings.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/sdk/NotificationService.h"
#include "platform/sdk/OurAdNetworks.h"
#include "platform/sdk/SdkServices.h"
#include "services/Quelm_FBController.h"
#include "services/Quelm_SmartMoreAppHandler.h"
#include "shell/AutoPlay.h"
#include "shell/DailyPuzzle.h"
#include "shell/PlayStats.h"
#include "shell/Quelm_LostScript.h"
#include "shell/Quelm_MainCanvasUI.h"
#include "state/Quelm_Settings.h"
#include "shell/Quelm_SettingsScript.h"
#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>

#include "platform/web/WebBackend.h"
#include "platform/web/WebStorage.h"
#include "shell/Quelm_InGameScript.h"
#include "shell/Quelm_MainCanvasUI.h"
#include "state/Quelm_MainState.h"
#else
#include "platform/sdl/FontFinder.h"
#include "platform/sdl/JpegCodec.h"
#include "platform/sdl/PngCodec.h"
#include "platform/sdl/SdlBackend.h"
#endif

namespace {
// A screenshot run with no frame limit would never end: there is no window to close.
constexpr long kScreenshotFrames = 30;

// The one place that chooses what `nubra` shows: the loading scene, which loads the main scene. An
// auto-played run goes straight into the main scene, with the auto-play component added to it.
void BuildStartScene(Scene& scene) {
    RegisterMainScene();
    RegisterLoadingScene();
    BuildLoadingScene(scene);
}

// The game runs at its own speed here; --time-scale is met by stepping more frames per picture
// (RunAutoPlay), so every speed plays the same games for a seed.
AutoPlay* BuildAutoPlayScene(Scene& scene) {
    AutoPlay* autoPlay = nullptr;
    scene.Build([&](Scene& s) {
        BuildMainScene(s);
        autoPlay = s.CreateObject("AutoPlay")->AddComponent<AutoPlay>();
        autoPlay->timeScale = 1;
    });
    return autoPlay;
}

// Runs frames until the asked number of games has finished (or the frame limit, background frames
// included), printing each game as it ends and a summary last. Returns the number of frames stepped.
long RunAutoPlay(Backend& backend, Scene& scene, AutoPlay& autoPlay, const CommandLine::Options& opt,
                 bool holdLastGame) {
    long frames = 0, iterations = 0;
    size_t printed = 0;
    bool quit = false;
    while (opt.frames <= 0 || iterations++ < opt.frames) {
        if (opt.games > 0 && (long)printed >= opt.games) break;
        FrameResult r = RunFrame(backend, scene, (int)opt.timeScale,
                                 [&] { return opt.games > 0 && (long)autoPlay.finished.size() >= opt.games; });
        if (r.quit) {
            quit = true;
            break;
        }
        frames += r.steps;
        // A sped-up run steps several frames per picture; a sleep would count once, so it does not sleep.
        if (r.stepped && r.wakeIn > 0 && opt.timeScale <= 1) backend.WaitForChange(r.wakeIn);
        for (; printed < autoPlay.finished.size(); ++printed) {
            const AutoPlay::Finished& g = autoPlay.finished[printed];
            std::printf("game %zu: score %d, moves %d\n", printed + 1, g.score, g.moves);
        }
    }
    std::fflush(stdout);
    // In a window the last game's end stays in view before the window goes, at normal speed: the
    // game-over sequence runs up to its panel (a few seconds at most), which then stays two seconds.
    if (holdLastGame && !quit && opt.games > 0 && (long)printed >= opt.games) {
        using Clock = std::chrono::steady_clock;
        auto panelShown = [] {  // the panel is up and its score has counted to the end
            Quelm_MainCanvasUI* ui = Quelm_MainCanvasUI::Main();
            const Quelm_LostScript* lost = ui ? ui->lostScript : nullptr;
            return lost && lost->group->gameObject->activeInHierarchy() && lost->scoreText &&
                   lost->scoreText->text == std::to_string(lost->lastScore());
        };
        auto giveUp = Clock::now() + std::chrono::seconds(6);
        while (!panelShown() && Clock::now() < giveUp && !quit) quit = RunFrame(backend, scene).quit;
        auto until = Clock::now() + std::chrono::seconds(2);
        while (Clock::now() < until && !quit) quit = RunFrame(backend, scene).quit;
    }
    EndRun(backend, scene);
    long total = 0, best = 0, moves = 0;
    for (const auto& g : autoPlay.finished) {
        total += g.score;
        best = std::max<long>(best, g.score);
        moves += g.moves;
    }
    size_t n = autoPlay.finished.size();
    // A run stopped mid-game (a signal, the frame limit) reports that game too: what was played is not lost.
    AutoPlay::Finished running = autoPlay.Running();
    std::string stopped;
    if (running.moves > 0) {
        std::printf("game %zu (stopped before its end): score %d, moves %d\n", n + 1, running.score, running.moves);
        moves += running.moves;
        stopped = " and 1 stopped";
    }
    std::printf("%zu games%s, average score %ld, best score %ld, %ld moves, %ld frames\n", n, stopped.c_str(),
                n ? total / (long)n : 0, best, moves, frames);
    std::fflush(stdout);
    return frames;
}

// A fresh folder for an auto-played or headless run, so that it neither reads nor changes the player's
// own game and the same seed always plays the same games.
std::string TemporaryDataDir() {
    std::error_code ec;
    auto base = std::filesystem::temp_directory_path(ec);
    if (ec) return "";
    for (int i = 0; i < 1000; ++i) {
        auto d = base / ("nubra-run-" + std::to_string(::getpid()) + "-" + std::to_string(i));
        if (std::filesystem::create_directory(d, ec)) return d.string();
    }
    return "";
}

#ifdef __EMSCRIPTEN__
// In the browser the data folder is in memory, mirrored into the browser's storage.
std::string DefaultDataDir() {
    const std::string dir = "/nubra";
    WebStorage::Restore(dir);
    return dir;
}
#else
// SDL's per-user folder; needs no video, so it is safe on a machine without a display.
std::string DefaultDataDir() {
    char* p = SDL_GetPrefPath("nubra", "nubra");
    if (!p) {
        Log::Warn(std::string("no per-user data folder (") + SDL_GetError() + "); preferences are not kept");
        return "";
    }
    std::string dir = p;
    SDL_free(p);
    return dir;
}
#endif

// Without a display SDL would fall back to a driver that shows nothing, and the game would run unseen.
// A driver asked for by name (SDL_VIDEODRIVER, for instance kmsdrm on a console) is the player's choice.
bool HasDisplay() {
#ifdef __EMSCRIPTEN__
    return true;  // the page is the display
#endif
    for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
        const char* s = std::getenv(v);
        if (s && *s) return true;
    }
    return false;
}

// The shipped settings: $NUBRA_SETTINGS when set, else settings.json among the game's files.
void LoadSettings() {
    const char* env = std::getenv("NUBRA_SETTINGS");
    if (env && *env) Settings::Load(env);
    else Settings::LoadShipped();
    Quelm_FBController::LoadSettings();
}

// The stored preferences of dir, read into a store kept in memory: the data folder is not taken, so this
// also runs beside a game that is playing on it. A value that breaks its rule is left out, with a line.
void ReadPrefsUnlocked(const std::string& dir) {
    Prefs::SetRules(Quelm_Settings::StoredRules());
    Prefs::Open("");
    std::string text;
    if (dir.empty()) return;
    ReadWholeFile((std::filesystem::path(dir) / "prefs.json").string(), text);
    Prefs::Parsed parsed = Prefs::Parse(text);
    for (size_t i = 0; i < parsed.badKeys.size(); ++i)
        Log::Warn("stored " + parsed.badKeys[i] + " is not valid (" + parsed.problems[i] + "); read as unset");
    if (parsed.damaged) Log::Warn("prefs.json is damaged (" + parsed.damage + "); only what came before is read");
    for (const auto& [key, value] : parsed.values) {
        if (const int* i = std::get_if<int>(&value)) Prefs::SetInt(key, *i);
        else Prefs::SetString(key, std::get<std::string>(value));
    }
}

int PrintStats(const std::string& dir) {
    ReadPrefsUnlocked(dir);
    std::fputs(PlayStats::Lines(PlayStats::Read()).c_str(), stdout);
    Prefs::Close();
    return 0;
}

// --print-config reads the stored mirrors without taking the data folder or writing to it, so it also
// runs beside a game that is playing on the same folder.
// --write-demo-catalogue: the demo catalogue's document and pictures as files, for any local web server.
int WriteDemoCatalogue(const CommandLine::Options& opt) {
#ifdef __EMSCRIPTEN__
    std::fprintf(stderr, "nubra: --write-demo-catalogue is for the desktop build\n");
    return 2;
#else
    namespace fs = std::filesystem;
    fs::path dir(opt.writeDemoCatalogue);
    std::error_code ec;
    fs::create_directories(dir / "img", ec);
    std::string base = "http://127.0.0.1:" + std::to_string(opt.demoPort);
    DemoCatalogue::Catalogue c = DemoCatalogue::Build(base);
    std::string error;
    for (DemoCatalogue::Picture& p : c.pictures) {
        std::string path = (dir / p.path.substr(1)).string();
        const auto* rgba = reinterpret_cast<const uint8_t*>(p.texture.pixels.data());
        bool ok;
        if (p.jpeg) {
            std::vector<uint8_t> bytes;
            ok = JpegCodec::Encode(p.texture.width, p.texture.height, rgba, 90, bytes, error);
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            ok = ok && out.write(reinterpret_cast<const char*>(bytes.data()), (std::streamsize)bytes.size()).good();
        } else {
            ok = PngCodec::Write(path, p.texture.width, p.texture.height, rgba, error);
        }
        if (!ok) {
            std::fprintf(stderr, "nubra: cannot write %s (%s)\n", path.c_str(), error.c_str());
            return 1;
        }
    }
    std::ofstream config(dir / "config.json", std::ios::trunc);
    if (!(config << c.config << "\n")) {
        std::fprintf(stderr, "nubra: cannot write %s\n", (dir / "config.json").string().c_str());
        return 1;
    }
    std::printf("demo catalogue in %s; serve that folder at %s/ and start the game with --remote-config %s/config.json\n",
                dir.string().c_str(), base.c_str(), base.c_str());
    return 0;
#endif
}

// A link's remote-configuration address (--config-for-visit): used for this run only, and fetched only
// from the page's own origin or one the settings list; any other is refused and the usual one applies.
std::string RemoteConfigOverride(const CommandLine::Options& opt) {
    if (opt.configVisitOrigin.empty() || opt.remoteConfig.empty()) return opt.remoteConfig;
    const std::string origin = UrlOrigin(opt.remoteConfig);
    bool allowed = !origin.empty() && origin == UrlOrigin(opt.configVisitOrigin);
    std::istringstream listed(Settings::Get("remote_config_origins"));
    for (std::string o; !allowed && listed >> o;) allowed = !origin.empty() && origin == UrlOrigin(o);
    if (!allowed) {
        Log::Warn("remote configuration of the link refused: " + opt.remoteConfig.substr(0, 200) +
                  " is neither on this page's origin nor on one the settings list");
        return "";
    }
    Quelm_FBController::visitOnly = true;
    return opt.remoteConfig;
}

int PrintConfig(const std::string& dir, const CommandLine::Options& opt) {
    ReadPrefsUnlocked(dir);
    LoadSettings();
    SdkConfig services = SdkConfigFromSettings("", RemoteConfigOverride(opt));
    services.noAnalytics = true;
    InstallSdkServices(services);
    std::string out;
    int code = Quelm_FBController::PrintConfig(out);
    std::fputs(out.c_str(), stdout);
    Services::Uninstall();
    Prefs::Close();
    return code;
}

// --notifications reads the schedule file without taking the data folder, like --print-config.
int PrintNotifications(const std::string& dir) {
    const std::string path = (std::filesystem::path(dir) / NotificationService::FILE_NAME).string();
    std::string text;
    if (dir.empty() || !ReadWholeFile(path, text)) {
        std::printf("no notifications scheduled (%s)\n", dir.empty() ? "no data folder" : "no schedule file yet");
        return 0;
    }
    NotificationService::Parsed p = NotificationService::Parse(text);
    if (!p.problem.empty()) {
        std::fprintf(stderr, "nubra: %s is not readable (%s)\n", path.c_str(), p.problem.c_str());
        return 1;
    }
    auto now = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch());
    // The texts were cleaned where they entered; a file edited by hand is cleaned here, line by line.
    const std::string listed = NotificationService::Describe(p.list, (int64_t)now.count());
    for (size_t at = 0; at < listed.size();) {
        size_t nl = listed.find('\n', at);
        if (nl == std::string::npos) nl = listed.size();
        std::printf("%s\n", PrintableText(std::string_view(listed).substr(at, nl - at)).c_str());
        at = nl + 1;
    }
    return 0;
}

uint32_t ClockSeed() {
    auto ns = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    return (uint32_t)(ns ^ (ns >> 32));
}

// The screen our ad networks draw on, for the page's probe.
std::weak_ptr<AdStage> s_adStage;

// Our ad networks in the mode of the setting (ads_mode, shipped as off), or of --ads for this run.
void InstallAdNetworks(const CommandLine::Options& opt, uint32_t seed) {
    std::string name = !opt.ads.empty() ? opt.ads : Settings::Get("ads_mode");
    std::optional<AdMode> mode = ParseAdMode(name);
    if (!mode) {
        Log::Warn("ads mode '" + name + "' is not known; ads are off");
        mode = AdMode::Off;
    }
    // Nobody closes a full-screen ad for the auto-player: the game would wait under it for ever.
    if (opt.autoplay && *mode != AdMode::Off) {
        Log::Warn("ads are off while the game plays itself");
        mode = AdMode::Off;
    }
    AdNetworkConfig config;
    config.mode = *mode;
    config.seed = seed;
    OurAdNetworks networks = MakeOurAdNetworks(config);
    s_adStage = networks.stage;
    AdNetworks::Install(std::move(networks.mobile), std::move(networks.video));
    if (*mode != AdMode::Off) Log::Info(std::string("ads: ") + AdModeName(*mode) + " mode");
}

std::unique_ptr<Backend> MakeBackend(const CommandLine::Options& opt) {
    if (opt.headless) {
        if (opt.width > 0) return std::make_unique<HeadlessBackend>(opt.width, opt.height);
        return std::make_unique<HeadlessBackend>();
    }
#ifdef __EMSCRIPTEN__
    auto web = std::make_unique<WebBackend>();
    if (!web->ok()) return nullptr;
    return web;
#else
    SdlBackend::Config config;
    config.offscreen = !opt.screenshot.empty();
    config.printFirstFrame = opt.printFirstFrame;
    if (opt.width > 0) {
        config.width = opt.width;
        config.height = opt.height;
        config.sizeGiven = true;
    }
    auto sdl = std::make_unique<SdlBackend>(config);
    if (!sdl->ok()) return nullptr;
    if (sdl->showsWindow()) sdl->SetIcon(Art::AppIcon(128));  // painting it is a tenth of a start
    return sdl;
#endif
}
// A second copy on the same data folder says so and touches nothing.
void TellAlreadyRunning(bool hasWindow) {
    const char* text = DataDirLock::kBusyMessage;
#ifndef __EMSCRIPTEN__
    if (hasWindow && SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Nubra", text, nullptr) == 0) return;
#endif
    std::fprintf(stderr, "nubra: %s\n", text);
}

#ifdef __EMSCRIPTEN__
// The page's frames: one RunFrame per animation frame. Storage is mirrored after every frame that wrote
// the preferences (RunFrame does that) and now and then for the other files of the data folder. Scene and
// backend live as long as the page. An auto-played page (?autoplay) plays on its own, for measuring.
void RunInPage(std::unique_ptr<Backend> owned, const CommandLine::Options& opt) {
    auto* web = static_cast<WebBackend*>(owned.release());
    auto* scene = new Scene;
    if (opt.autoplay) BuildAutoPlayScene(*scene);
    else scene->Build(BuildStartScene);
    long frames = 0;
    const int steps = opt.autoplay ? (int)opt.timeScale : 1;
    web->RunAnimationFrames([web, scene, frames, steps]() mutable {
        FrameResult r = RunFrame(*web, *scene, steps);
        // A page cannot close itself: leaving the game is going back from the page.
        if (r.quit) {
            Application::ResetQuit();
            Prefs::Save();
            web->SyncStorage();
            web->LeavePage();
        }
        // A still page may stay still until it is closed: what the last frames wrote is stored first.
        const bool still = r.background || r.wakeIn > 0;
        if (++frames % 30 == 0 || still) web->SyncStorage();
        web->KeepAwake(!r.background && Quelm_MainState::state == Quelm_MainState::State::Ingame);
        // In the background the page's return wakes the loop; nothing else is due.
        return r.background ? std::numeric_limits<double>::infinity() : r.wakeIn;
    });
}
#endif
}  // namespace

#ifdef __EMSCRIPTEN__
extern "C" void nubra_page_refused(const char* why);  // nubra_web.js

// What the page's tests read of the running game, as JSON: global state, play type, score, best score,
// the full-screen ad on screen (0 none, 1 interstitial, 2 rewarded, 3 video), whether it can be closed
// and its countdown; the pop-up's big picture as "WxH" once it arrived ("" before).
extern "C" EMSCRIPTEN_KEEPALIVE const char* nubra_probe() {
    static std::string out;
    int score = -1, best = -1;
    if (Quelm_MainCanvasUI* ui = Quelm_MainCanvasUI::Main(); ui && ui->inGameScript) {
        score = ui->inGameScript->scoreInt;
        best = ui->inGameScript->bestInt;
    }
    int ad = 0, adClose = 0, countdown = 0;
    if (auto stage = s_adStage.lock()) {
        ad = (int)stage->fullScreen();
        adClose = stage->closeAvailable() ? 1 : 0;
        countdown = stage->countdown();
    }
    std::string picture;
    if (auto* h = Quelm_SmartMoreAppHandler::instance; h && h->bigAds && h->bigAds->isLoaded && h->bigAds->AppImage)
        if (const Sprite* sp = h->bigAds->AppImage->sprite; sp && sp->texture)
            picture = std::to_string(sp->texture->width) + "x" + std::to_string(sp->texture->height);
    out = "{\"state\":" + std::to_string((int)Quelm_MainState::state) +
          ",\"tutorial\":" + std::to_string(Quelm_MainState::typePlay == Quelm_MainState::TypePlay::Tutorial ? 1 : 0) +
          ",\"score\":" + std::to_string(score) + ",\"best\":" + std::to_string(best) +
          ",\"ad\":" + std::to_string(ad) + ",\"adClose\":" + std::to_string(adClose) +
          ",\"countdown\":" + std::to_string(countdown) + ",\"picture\":\"" + picture + "\"}";
    return out.c_str();
}
#endif

int main(int argc, char** argv) {
    // First of all, so that a signal during start-up already takes the close path.
    QuitSignals::Install();
#ifndef __EMSCRIPTEN__
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
#endif
    CommandLine::Options opt;
    std::string err = CommandLine::Parse(argc, argv, opt);
    if (!err.empty()) {
        std::fprintf(stderr, "nubra: %s\n", err.c_str());
#ifdef __EMSCRIPTEN__
        nubra_page_refused(err.c_str());  // the page's address asked for it: the player is told, not left waiting
#endif
        return 2;
    }
    if (opt.help) {
        std::fputs(CommandLine::Usage("nubra").c_str(), stdout);
        return 0;
    }
    if (opt.version) {
        std::printf("nubra %s\n", NUBRA_VERSION);
        return 0;
    }
    if (!opt.writeDemoCatalogue.empty()) return WriteDemoCatalogue(opt);
    RegisterColorThemes();
    if (opt.listThemes) {
        for (int i = 0; i < ColourTheme::Count(); ++i) std::printf("%s\n", ColourTheme::Get(i).name);
        return 0;
    }
    if (!opt.theme.empty()) {
        Quelm_SettingsScript::runTheme = ColourTheme::Find(opt.theme);
        if (Quelm_SettingsScript::runTheme < 0) {
            std::string names;
            for (int i = 0; i < ColourTheme::Count(); ++i) names += std::string(i ? ", " : "") + ColourTheme::Get(i).name;
            std::fprintf(stderr, "nubra: --theme: '%s' is not a colour theme (%s)\n", opt.theme.c_str(), names.c_str());
            return 2;
        }
    }
    if (!opt.headless && opt.screenshot.empty() && !opt.printConfig && !opt.printNotifications && !opt.printStats && !HasDisplay()) {
        std::fprintf(stderr, "nubra: no display found; use --headless or set DISPLAY\n");
        return 1;
    }
#ifndef __EMSCRIPTEN__  // the page draws text in the browser's fonts
    if (!opt.headless && !opt.printConfig && !opt.printNotifications && !opt.printStats && !FindFonts().any()) {
        std::fprintf(stderr, "nubra: %s\n", NoFontMessage());
        return 1;
    }
#endif
    // A screenshot run has no window to close; an auto-played one ends with its games.
    if (!opt.screenshot.empty() && opt.frames == 0 && !(opt.autoplay && opt.games > 0)) opt.frames = kScreenshotFrames;

    // The run's own temporary data folder goes with it on every way out of main.
    struct TemporaryFolder {
        std::string path;
        ~TemporaryFolder() {
            std::error_code ec;
            if (!path.empty()) std::filesystem::remove_all(path, ec);
        }
    } temporary;
    const std::string& tempDir = temporary.path;
    // Warnings and errors reach stderr; the diagnostic lines only when asked for (stdout carries auto-played games).
    if (opt.verbose) Log::SetEchoLevel(Log::Level::Info);
    if ((opt.autoplay || opt.headless || opt.gallery) && opt.dataDir.empty()) temporary.path = TemporaryDataDir();
    std::string dir = !opt.dataDir.empty() ? opt.dataDir : (!tempDir.empty() ? tempDir : DefaultDataDir());
    if (opt.printConfig) return PrintConfig(dir, opt);
    if (opt.printNotifications) return PrintNotifications(dir);
    if (opt.printStats) return PrintStats(dir);
    if (!dir.empty()) {
        std::string why;
        switch (DataDirLock::Acquire(dir, why)) {
            case DataDirLock::Result::Held: break;
            case DataDirLock::Result::Busy: TellAlreadyRunning(!opt.headless && opt.screenshot.empty()); return 1;
            case DataDirLock::Result::Unavailable:
                Log::Warn("data folder cannot be locked (" + why + "); another copy of the game could share it");
                break;
        }
    }
    Application::SetPersistentDataPath(dir);
#ifdef __EMSCRIPTEN__
    GameFiles::SetDir("/share/nubra");  // the game's own files are built into the page (see cmake/Web.cmake)
#endif
    Prefs::SetRules(Quelm_Settings::StoredRules());
    Prefs::Open(dir);
    LoadSettings();
    SdkConfig services = SdkConfigFromSettings(dir, RemoteConfigOverride(opt));
    services.noAnalytics = opt.noAnalytics;
    services.desktopReminders = opt.PlayersOwnRun();
    InstallSdkServices(services);
    FPSDisplay::showAtStart = opt.showFps;
    uint32_t seed = opt.seed ? *opt.seed : ClockSeed();
    Random::InitState(seed);
    if (!opt.seed) Log::Info("random seed " + std::to_string(seed) + " (repeat the run with --seed)");

    InstallAdNetworks(opt, seed);
    if (opt.daily) DailyPuzzle::PlayEveryGame(*opt.daily);

    std::unique_ptr<Backend> backend = MakeBackend(opt);
    if (!backend) {
        std::fprintf(stderr, "nubra: no window could be opened; --headless or --screenshot FILE need no display\n");
        return 1;
    }
    BindBackend(backend.get());
#ifdef __EMSCRIPTEN__
    if (!opt.headless) {
        temporary.path.clear();  // the page's folder lives on with it
        RunInPage(std::move(backend), opt);
        return 0;  // the page runs on; nothing here is torn down
    }
#endif
    int code = 0;
    {
        Scene scene;
        if (opt.autoplay) {
            AutoPlay* autoPlay = BuildAutoPlayScene(scene);
            RunAutoPlay(*backend, scene, *autoPlay, opt, !opt.headless && opt.screenshot.empty());
        } else if (opt.gallery) {
            scene.Build(BuildGalleryScene);
            RunFrames(*backend, scene, opt.frames);
        } else {
            scene.Build(BuildStartScene);
            RunFrames(*backend, scene, opt.frames);
        }
        scene.ApplicationQuit();
        Services::Uninstall();  // what the last frame logged is written
        Prefs::Save();
        if (!opt.screenshot.empty() && !backend->SaveScreenshot(opt.screenshot)) code = 1;
    }
    Prefs::Close();
    if (int sig = QuitSignals::Pending()) Log::Info("ended by signal " + std::to_string(sig) + "; the game was saved");
    DataDirLock::Release();
    return code;
}
