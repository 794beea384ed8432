#pragma once
// The two ad networks the game talks to, as small interfaces: a mobile-ads network (banners,
// interstitials, one rewarded video) and a video-ads network (full-screen videos and a banner placement).
//   Modes      which fill a network gives: off (no fill, the shipped default), test, fail, slow
//   Values     AdValue of a paid impression, AdSize in density-independent units
//   Mobile     AdBannerView, AdInterstitial, AdRewardedVideo and the MobileAdsNetwork that makes them
//   Video      VideoAdsNetwork
//   Install    AdNetworks: the pair the game runs with (our own implementations live in platform/sdk/)
//   Look       AdStyle: colours and sprites of a network's test-ad screens
// Every callback arrives on the main thread, from the main-thread queue, never inside the call that
// caused it. Any call may throw (std::runtime_error) when the network is made to: callers guard them.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Math.h"

struct Sprite;

enum class AdMode { Off, Test, Fail, Slow };
const char* AdModeName(AdMode m);
std::optional<AdMode> ParseAdMode(const std::string& text);  // "off", "test", "fail", "slow"

// Revenue of one paid impression, as networks report it.
struct AdValue {
    enum class Precision { Unknown, Estimated, PublisherProvided, Precise };
    int64_t valueMicros = 0;   // in millionths of the currency unit
    std::string currencyCode;  // ISO 4217
    Precision precision = Precision::Unknown;
    static const char* PrecisionName(Precision p);
};

// Banner size in density-independent units; width 0 = the full width of the screen.
struct AdSize {
    int width = 0, height = 0;
    bool operator==(const AdSize&) const = default;
};

enum class AdPosition { Top, Bottom };

struct AdRequest {
    std::vector<std::string> testDevices;
};

// ---- Mobile-ads network
// One banner: created hidden, shown once loaded when asked. Destroyed by Destroy() or its owner.
class AdBannerView {
public:
    virtual ~AdBannerView() = default;
    virtual void Load(const AdRequest& request) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void Destroy() = 0;
    virtual float HeightInPixels() const = 0;

    std::function<void()> onLoaded;
    std::function<void(const std::string& error)> onFailedToLoad;
    std::function<void()> onOpening;  // the player opened the banner
    std::function<void(const AdValue&)> onPaid;
    std::function<void()> onLeavingApplication;  // a click took the player out of the game
};

class AdInterstitial {
public:
    virtual ~AdInterstitial() = default;
    virtual void Load(const AdRequest& request) = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;  // does nothing unless loaded; one show per load
    virtual void Destroy() = 0;

    std::function<void()> onLoaded;
    std::function<void(const std::string& error)> onFailedToLoad;
    std::function<void()> onOpening;
    std::function<void()> onClosed;
    std::function<void()> onLeavingApplication;
    std::function<void(const AdValue&)> onPaid;
};

// The network's single rewarded video.
class AdRewardedVideo {
public:
    virtual ~AdRewardedVideo() = default;
    virtual void Load(const AdRequest& request, const std::string& unitId) = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;

    std::function<void()> onLoaded;
    std::function<void(const std::string& error)> onFailedToLoad;
    std::function<void()> onOpening;
    std::function<void()> onStarted;
    std::function<void(const std::string& type, double amount)> onRewarded;  // only for a video watched to its end
    std::function<void()> onClosed;
    std::function<void()> onLeavingApplication;
};

class MobileAdsNetwork {
public:
    virtual ~MobileAdsNetwork() = default;
    // onReady receives each adapter's name and whether it is ready.
    virtual void Initialize(std::function<void(const std::map<std::string, bool>&)> onReady) = 0;
    virtual std::unique_ptr<AdBannerView> CreateBanner(const std::string& unitId, AdSize size, AdPosition position) = 0;
    virtual AdSize SmartBannerSize() const = 0;
    // The anchored adaptive size for the current orientation at this width (density-independent).
    virtual AdSize AnchoredAdaptiveSize(int widthDp) const = 0;
    virtual float DeviceScale() const = 0;  // pixels per density-independent unit
    virtual std::unique_ptr<AdInterstitial> CreateInterstitial(const std::string& unitId) = 0;
    virtual AdRewardedVideo& RewardedVideo() = 0;
};

// ---- Video-ads network
class VideoAdsNetwork {
public:
    enum class ShowResult { Failed = 0, Skipped = 1, Finished = 2 };
    virtual ~VideoAdsNetwork() = default;
    virtual void Initialize(const std::string& gameId, bool testMode) = 0;
    virtual bool IsInitialized() const = 0;
    // nullopt = the network's default placement.
    virtual bool IsReady(const std::optional<std::string>& placement) const = 0;
    // onResult is called once when the show ends, however it ends.
    virtual void Show(const std::optional<std::string>& placement, std::function<void(ShowResult)> onResult) = 0;
    virtual bool IsShowing() const = 0;
    virtual void ShowBanner(const std::string& placement) = 0;
    virtual void HideBanner(bool destroy) = 0;
};

// How a network's own screens (test ads) look, so that they go with the game; the game fills it in.
// Null sprites draw as plain rectangles.
struct AdStyle {
    Color scrim = Color::Hex(0x080E2B).WithAlpha(0.92f);
    Color card = Color::Hex(0x2B3D82), text = Color::white(), soft = Color::Hex(0xB9C6F5);
    Color accent = Color::Hex(0xFFC83D), button = Color::Hex(0x24B878), buttonText = Color::Hex(0x0C1536);
    Color banner = Color::Hex(0x1B2860), bannerEdge = Color::Hex(0xFFC83D);
    Sprite* cardSprite = nullptr;    // a rounded panel, stretched
    Sprite* buttonSprite = nullptr;  // a white pill, stretched and tinted
    Sprite* pictureSprite = nullptr; // a white rounded rectangle, stretched and tinted
    Sprite* closeSprite = nullptr;   // a round close icon
    static AdStyle& Current();
};

// ---- The networks the game runs with. Never null: until a pair is installed, one that never fills.
class AdNetworks {
public:
    static MobileAdsNetwork& mobile();
    static VideoAdsNetwork& video();
    // Takes ownership; null leaves that network as it was.
    static void Install(std::unique_ptr<MobileAdsNetwork> mobile, std::unique_ptr<VideoAdsNetwork> video);
    static void Reset();  // back to the off pair (a fresh process, for tests)
};
