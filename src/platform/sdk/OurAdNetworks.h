#pragma once
// Our two ad networks, behaving as ad networks do in their test modes:
//   - a load takes a settable time (0.5 to 1.5 s of the network's clock; slow mode eight times that), then
//     reports loaded or failed through the main-thread queue; off fails at once with no fill;
//   - full-screen ads are overlays the engine draws above everything, marked "Test ad": an interstitial
//     whose close control comes after 1 s, videos with a 5 s countdown and then a close control;
//   - a banner is a strip of the network's standard height at the bottom of the screen;
//   - paid impressions carry value in micros, currency code and precision;
//   - fault switches make every load fail or a call throw.
// The overlay is drawn by AdStageView, a component the stage puts into the running scene when it first
// needs it (kept across scene loads). Its look is AdStyle's, which the game fills in.
#include <memory>
#include <random>
#include <string>

#include "platform/AdNetworks.h"

struct AdNetworkConfig {
    AdMode mode = AdMode::Off;
    double loadMin = 0.5, loadMax = 1.5;  // seconds a load takes (before the slow mode's factor)
    double slowFactor = 8;
    bool failEveryLoad = false;  // as the fail mode, in any mode
    bool throwOnLoad = false;    // Load / Initialize throw
    bool throwOnShow = false;    // Show throws
    bool failShows = false;      // a show starts and fails at once (video network: the failed result)
    double closeAfter = 1;       // interstitial: seconds before its close control appears
    double videoSeconds = 5;     // videos: countdown before the close control
    std::string clickUrl = "https://nubra.example/test-ad";
    AdValue paid{1250, "USD", AdValue::Precision::Estimated};  // value of each paid impression
    uint32_t seed = 1;           // the networks' own draws (load times); the game's generator is left alone
    double (*clock)() = nullptr; // seconds; null: Time::realtimeSinceStartup
};

class AdStage;

// Makes the pair of networks sharing one stage (one screen).
struct OurAdNetworks {
    std::unique_ptr<MobileAdsNetwork> mobile;
    std::unique_ptr<VideoAdsNetwork> video;
    std::shared_ptr<AdStage> stage;
};
OurAdNetworks MakeOurAdNetworks(const AdNetworkConfig& config);

// What is on the stage, for tests and screenshots.
class AdStage {
public:
    enum class Kind { None, Interstitial, Rewarded, Video };
    explicit AdStage(const AdNetworkConfig& config);
    ~AdStage();
    AdStage(const AdStage&) = delete;

    AdNetworkConfig& config() { return config_; }
    double Now() const;
    double LoadSeconds();  // one draw of a load time in the current mode

    Kind fullScreen() const { return kind_; }
    double fullScreenAge() const { return kind_ == Kind::None ? 0 : Now() - openedAt_; }
    bool closeAvailable() const;       // the close control is on screen
    int countdown() const;             // whole seconds left on a video, 0 when done
    bool bannerVisible() const { return bannerShown_; }
    float bannerHeightPixels() const { return bannerHeight_; }
    const std::string& bannerLabel() const { return bannerLabel_; }

    // What the overlay's controls do (tests press them the same way).
    bool PressClose();   // false while the close control is not there
    void PressClick();   // opens the advertiser's address and reports the player leaving

    // ---- Used by the networks
    struct Show {
        Kind kind = Kind::None;
        std::function<void()> onClick;          // after the address is opened
        std::function<void(bool completed)> onEnd;  // the overlay closed; completed = the video ran out
        std::function<void()> onCompleted;      // a video ran to its end (before any close)
    };
    void Open(Show show);
    void SetBanner(bool shown, float heightPx, const std::string& label, std::function<void()> onClick);
    // Runs fn through the main-thread queue after seconds of the stage's clock, unless alive is false by then.
    void After(double seconds, std::function<void()> fn, std::weak_ptr<bool> alive);
    void Tick();  // every frame (the view calls it)
    void ViewGone() { view_ = nullptr; }

private:
    void EnsureView();
    struct Timer {
        double at;
        std::function<void()> fn;
        std::weak_ptr<bool> alive;
    };
    AdNetworkConfig config_;
    std::mt19937 gen_;
    std::vector<Timer> timers_;
    Kind kind_ = Kind::None;
    Show show_;
    double openedAt_ = 0;
    bool completed_ = false;
    bool bannerShown_ = false;
    float bannerHeight_ = 0;
    std::string bannerLabel_;
    std::function<void()> bannerClick_;
    class AdStageView* view_ = nullptr;
    friend class AdStageView;
};
