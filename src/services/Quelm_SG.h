#pragma once
// The global app object: decides at the start of each run between the cross-promotion pop-up, a
// full-screen ad and nothing; remembers whether this is the very first launch; drives the loading
// screen's progress light; places the frame behind the banner ad and keeps the game's layout above the
// banner. One instance survives scene loads.
#include "platform/Object.h"

class MoveLerp;
class RectTransform;

class Quelm_SG : public Component {
public:
    static Quelm_SG* Instant() { return sg; }
    // The loading screen the light runs across: how long it holds on the very first launch and on every
    // other. The loading scene's controller sets itself here while it lives.
    class LoadingHold {
    public:
        virtual float HoldSeconds(bool firstLaunch) const = 0;

    protected:
        ~LoadingHold() = default;
    };
    static inline const LoadingHold* loadingHold = nullptr;
    bool isShowHomeAds = false;  // false only on the very first launch after install
    bool isLoaded = false;       // not read
    MoveLerp* light = nullptr;   // scene: the loading screen's progress light (loading scene only)
    GameObject* bannerFrame = nullptr;        // scene: drawn behind the banner ad
    RectTransform* bannerFrameRect = nullptr; // scene: its rectangle, anchored at the bottom edge
    float frameBannerFullSize = 0;            // scene: the frame's height in canvas units

    ~Quelm_SG() override;
    void Awake() override;     // single instance, then SetTimePlay
    void OnEnable() override;  // first time: StartLight
    void ShowMoreApp();
    void DisableMoreApp();
    void Open();  // loads the main scene in the background; no game flow calls it
    void SetTimePlay();
    // Shows or hides the frame; while it shows, the game is laid out above the banner.
    void EnableBannerFrame(bool v);
    // Puts the frame's top edge at the banner's top (bannerHeight in screen pixels).
    void SetBannerFrameRect(float bannerHeight);
    void Update() override;  // keeps the frame fitted when the window changes size

private:
    // Runs on the light's own object, so it ends with the loading scene.
    Routine StartLight();
    static inline Quelm_SG* sg = nullptr;
    bool enabledOnce = false;
    float bannerHeight_ = 0;  // pixels
    void PlaceFrame();
};
