// Modes and values · the installed networks, and the no-fill pair used until one is installed
#include "platform/AdNetworks.h"

#include "platform/Application.h"

// ---- Modes and values
const char* AdModeName(AdMode m) {
    switch (m) {
        case AdMode::Off: return "off";
        case AdMode::Test: return "test";
        case AdMode::Fail: return "fail";
        case AdMode::Slow: return "slow";
    }
    // Reached only by a value that is none of the enumerators, such as a cast integer.
    return "off";
}

std::optional<AdMode> ParseAdMode(const std::string& text) {
    // Comparing against AdModeName keeps one spelling for both directions. The match is exact, so
    // "Test" gives nullopt, and a new mode must join this list before its name parses.
    for (AdMode m : {AdMode::Off, AdMode::Test, AdMode::Fail, AdMode::Slow})
        if (text == AdModeName(m)) return m;
    return std::nullopt;
}

const char* AdValue::PrecisionName(Precision p) {
    switch (p) {
        case Precision::Unknown: return "Unknown";
        case Precision::Estimated: return "Estimated";
        case Precision::PublisherProvided: return "PublisherProvided";
        case Precision::Precise: return "Precise";
    }
    return "Unknown";
}

AdStyle& AdStyle::Current() {
    // Built on the first call and shared by the whole process: a change made through the returned
    // reference is seen by later callers.
    static AdStyle style;
    return style;
}

// ---- No fill: every load fails (through the main-thread queue), nothing is ever ready or shown.
namespace {
// Queues fn and runs it only if the owner's token still exists by then. The ads below pass lambdas
// that hold a bare this; when an ad is destroyed first, its token goes with it and the queued call
// is dropped. The check does not keep the ad alive, so ads must be destroyed on the thread that
// runs the queue.
template <class F> void Later(const std::shared_ptr<bool>& alive, F fn) {
    std::weak_ptr<bool> a = alive;
    MainThread::Post([a, fn] {
        if (!a.expired()) fn();
    });
}

class NoFillBanner : public AdBannerView {
public:
    void Load(const AdRequest&) override {
        Later(alive_, [this] {
            // The handler is looked up when the queue runs, so one set after Load but before that
            // moment is still called.
            if (onFailedToLoad) onFailedToLoad("No fill");
        });
    }
    void Show() override {}
    void Hide() override {}
    void Destroy() override {}
    float HeightInPixels() const override { return 0; }

private:
    // Nothing reads the bool; what counts is whether it still exists. This must stay the sole
    // shared_ptr to it, or the token would outlive the banner.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

class NoFillInterstitial : public AdInterstitial {
public:
    void Load(const AdRequest&) override {
        Later(alive_, [this] {
            if (onFailedToLoad) onFailedToLoad("No fill");
        });
    }
    bool IsLoaded() const override { return false; }
    void Show() override {}
    void Destroy() override {}

private:
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

class NoFillRewarded : public AdRewardedVideo {
public:
    void Load(const AdRequest&, const std::string&) override {
        Later(alive_, [this] {
            if (onFailedToLoad) onFailedToLoad("No fill");
        });
    }
    bool IsLoaded() const override { return false; }
    void Show() override {}

private:
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

class NoFillMobile : public MobileAdsNetwork {
public:
    void Initialize(std::function<void(const std::map<std::string, bool>&)> onReady) override {
        // onReady is copied into the lambda because the queue runs it after Initialize has
        // returned. The empty map reports no adapters.
        MainThread::Post([onReady] {
            if (onReady) onReady({});
        });
    }
    std::unique_ptr<AdBannerView> CreateBanner(const std::string&, AdSize, AdPosition) override {
        return std::make_unique<NoFillBanner>();
    }
    AdSize SmartBannerSize() const override { return {0, 50}; }
    AdSize AnchoredAdaptiveSize(int widthDp) const override { return {widthDp, 50}; }
    // With a scale of 1, units equal pixels: a width of 360 gives an adaptive size of 360 x 50 in
    // both.
    float DeviceScale() const override { return 1; }
    std::unique_ptr<AdInterstitial> CreateInterstitial(const std::string&) override {
        return std::make_unique<NoFillInterstitial>();
    }
    AdRewardedVideo& RewardedVideo() override { return rewarded_; }

private:
    // Held by value, so the reference from RewardedVideo() and the handlers set on it last exactly
    // as long as this network.
    NoFillRewarded rewarded_;
};

class NoFillVideo : public VideoAdsNetwork {
public:
    void Initialize(const std::string&, bool) override { initialized_ = true; }
    bool IsInitialized() const override { return initialized_; }
    bool IsReady(const std::optional<std::string>&) const override { return false; }
    void Show(const std::optional<std::string>&, std::function<void(ShowResult)>) override {}
    bool IsShowing() const override { return false; }
    void ShowBanner(const std::string&) override {}
    void HideBanner(bool) override {}

private:
    bool initialized_ = false;
};

struct Installed {
    std::unique_ptr<MobileAdsNetwork> mobile;
    std::unique_ptr<VideoAdsNetwork> video;
};
// A local static is made at first use, so the order in which source files initialise their globals
// does not matter.
Installed& installed() {
    static Installed i;
    return i;
}
}  // namespace

// ---- The installed networks
MobileAdsNetwork& AdNetworks::mobile() {
    // Creates the fallback on demand, which covers calls before Install and after Reset. It is
    // then kept, so handlers set on its rewarded video survive between calls.
    if (!installed().mobile) installed().mobile = std::make_unique<NoFillMobile>();
    return *installed().mobile;
}

VideoAdsNetwork& AdNetworks::video() {
    if (!installed().video) installed().video = std::make_unique<NoFillVideo>();
    return *installed().video;
}

void AdNetworks::Install(std::unique_ptr<MobileAdsNetwork> mobile, std::unique_ptr<VideoAdsNetwork> video) {
    // Assigning destroys the network held before, and references taken from mobile() earlier die
    // with it.
    if (mobile) installed().mobile = std::move(mobile);
    if (video) installed().video = std::move(video);
}

void AdNetworks::Reset() {
    // Leaves both slots empty; the next mobile() or video() call builds a new fallback with no
    // handlers and not initialised.
    installed().mobile.reset();
    installed().video.reset();
}
