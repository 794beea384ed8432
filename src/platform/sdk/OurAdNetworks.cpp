// Our ad networks · the stage (timers, full-screen shows, banner) · its view · mobile-ads network ·
// video-ads network · the pair
#include "platform/sdk/OurAdNetworks.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/Application.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/UI.h"

// ---- The view: one canvas above every other, holding the full-screen card and the banner strip
class AdStageView : public Component {
public:
    // The stage sets this before Build and clears it when it is destroyed. The view can outlive
    // the stage, so each listener and Update tests it before use.
    AdStage* stage = nullptr;
    Canvas* canvas = nullptr;
    GameObject* full = nullptr;
    Text* title = nullptr;
    Text* countdown = nullptr;
    GameObject* close = nullptr;
    GameObject* banner = nullptr;
    Text* bannerText = nullptr;

    // Tells the stage that its view is going, unless the stage went first and has already cleared
    // the pointer.
    ~AdStageView() override {
        if (stage) stage->ViewGone();
    }

    void Build(Scene& s) {
        const AdStyle& st = AdStyle::Current();
        canvas = gameObject->AddComponent<Canvas>();
        canvas->sortingOrder = 30000;
        canvas->ignoresBottomInset = true;  // the strip kept for the banner is ours to draw in

        // The banner first: a full-screen ad covers it as it covers the game.
        banner = UI::CreateElement(s, "Banner", &gameObject->transform);
        // Anchored along the bottom edge over the full width. Only the height is left open, and
        // Update sets it from the banner being shown.
        RectTransform* r = banner->rect();
        r->anchorMin = {0, 0};
        r->anchorMax = {1, 0};
        r->pivot = {0.5f, 0};
        Image* bg = banner->AddComponent<Image>();
        bg->color = st.banner;
        Image* edge = UI::CreateImage(s, "Edge", &banner->transform, nullptr, st.bannerEdge);
        // The thin line along the strip's top takes no touches, so a tap on it still reaches the
        // banner's button.
        edge->raycastTarget = false;
        RectTransform* er = edge->gameObject->rect();
        er->anchorMin = {0, 1};
        er->anchorMax = {1, 1};
        er->pivot = {0.5f, 1};
        er->sizeDelta = {0, 4};
        bannerText = UI::CreateText(s, "Label", &banner->transform, "", 36, st.text);
        bannerText->gameObject->rect()->Fill();
        // The handler is looked up at the press, not stored here, so a later SetBanner changes
        // what a tap does without touching the button.
        banner->AddComponent<Button>()->AddListener([this] {
            if (stage && stage->bannerClick_) stage->bannerClick_();
        });
        banner->SetActive(false);

        full = UI::CreateElement(s, "FullScreenAd", &gameObject->transform);
        full->rect()->Fill();
        Image* scrim = UI::CreateImage(s, "Scrim", &full->transform, nullptr, st.scrim);
        scrim->gameObject->rect()->Fill();  // takes every touch: nothing below reacts while an ad is open
        // A sprite brings its own colours; a plain rectangle takes the card colour.
        Image* card = UI::CreateImage(s, "Card", &full->transform, st.cardSprite, st.cardSprite ? Color::white() : st.card);
        UI::Place(card->gameObject->rect(), {0.5f, 0.5f}, {0, 0}, {860, 1080});
        Transform* c = &card->gameObject->transform;
        // Where the advertiser's picture would be; videos count down on it.
        Image* picture = UI::CreateImage(s, "Picture", c, st.pictureSprite, st.soft.WithAlpha(0.16f));
        UI::Place(picture->gameObject->rect(), {0.5f, 0.5f}, {0, -30}, {720, 280});
        picture->raycastTarget = false;
        Image* badge = UI::CreateImage(s, "Badge", c, st.buttonSprite, st.accent);
        UI::Place(badge->gameObject->rect(), {0.5f, 0.5f}, {0, 440}, {300, 84});
        badge->raycastTarget = false;
        Label(s, "BadgeText", &badge->gameObject->transform, "Test ad", 44, st.buttonText, {0, 0}, {300, 84}, true);
        title = Label(s, "Title", c, "", 72, st.text, {0, 310}, {800, 110}, true);
        Label(s, "Body", c, "An advertiser's message would be here.", 40, st.soft, {0, 200}, {800, 70}, false);
        Label(s, "Note", c, "No real ad is ever shown.", 40, st.soft, {0, 145}, {800, 70}, false);
        // Has the same centre as the picture and is created after it, so the seconds stand over
        // it.
        countdown = Label(s, "Countdown", c, "", 96, st.accent, {0, -30}, {700, 140}, true);
        Image* learn = UI::CreateImage(s, "LearnMore", c, st.buttonSprite, st.button);
        UI::Place(learn->gameObject->rect(), {0.5f, 0.5f}, {0, -350}, {560, 150});
        Label(s, "Label", &learn->gameObject->transform, "LEARN MORE", 58, st.buttonText, {0, 0}, {560, 150}, true);
        // A click leaves the ad open: it opens the address and reports the click, and the close
        // control is still needed to end the show.
        learn->gameObject->AddComponent<Button>()->AddListener([this] {
            if (stage) stage->PressClick();
        });
        Image* x = UI::CreateImage(s, "Close", c, st.closeSprite, st.closeSprite ? st.text : st.accent);
        UI::Place(x->gameObject->rect(), {1, 1}, {-70, -70}, {110, 110});
        // PressClose tests again whether closing is allowed, so this button and the back key
        // follow one rule.
        x->gameObject->AddComponent<Button>()->AddListener([this] {
            if (stage) stage->PressClose();
        });
        close = x->gameObject;
        full->SetActive(false);
    }

    // Drives the stage: without a view being updated, no timer falls due and no video completes.
    // Tick runs first, so the texts and the close control below already show this frame's state.
    void Update() override {
        if (!stage) return;
        stage->Tick();
        if (!stage) return;  // the tick may end the stage's run
        // Loads count the real clock and an open ad counts down: a host that sleeps between changes
        // must come back every frame until they are done.
        if (!stage->timers_.empty() || stage->kind_ != AdStage::Kind::None) Scene::RequestNextFrame();
        float w = (float)Screen::width(), h = (float)Screen::height();
        // Compares the window's shape with 1080 by 1920, which is 0.5625. A 1920 by 1080 window
        // has about 1.78 and gets 1; a 1080 by 2400 one has 0.45 and gets 0. The height test keeps
        // the division from a zero.
        if (w > 0 && h > 0) canvas->matchWidthOrHeight = w / h > 1080.f / 1920.f ? 1.f : 0.f;
        // The back key closes a full-screen ad once its close control is there, and does nothing before.
        if (Input::GetBackKeyDown()) stage->PressClose();
        bool open = stage->kind_ != AdStage::Kind::None;
        // Switched only on a change, so an ad that stays open is not activated anew each frame.
        if (full->activeSelf() != open) full->SetActive(open);
        if (open) {
            bool video = stage->kind_ != AdStage::Kind::Interstitial;
            title->text = stage->kind_ == AdStage::Kind::Interstitial ? "Interstitial"
                          : stage->kind_ == AdStage::Kind::Rewarded   ? "Rewarded video"
                                                                      : "Video";
            int left = stage->countdown();
            // An interstitial shows no text here. A video with time left shows its seconds; at
            // zero this line gives the rewarded wording, and the next one replaces it for a plain
            // video.
            countdown->text = video && left > 0 ? std::to_string(left) : (video ? "Reward earned" : "");
            if (stage->kind_ == AdStage::Kind::Video && left == 0) countdown->text = "Thanks for watching";
            countdown->fontSize = left > 0 ? 96 : 56;  // the closing words fit the card, the seconds stand out
            // For a video this becomes true only through Tick's completion step, not by the
            // countdown reading zero.
            bool canClose = stage->closeAvailable();
            if (close->activeSelf() != canClose) close->SetActive(canClose);
        }
        if (banner->activeSelf() != stage->bannerShown_) banner->SetActive(stage->bannerShown_);
        if (stage->bannerShown_) {
            float scale = canvas->scaleFactor();
            // The stage holds the height in pixels, while sizeDelta is in canvas units: 150 pixels
            // at a scale factor of 1.5 give 100 units. A scale that is not positive is taken as 1
            // to avoid dividing by zero.
            banner->rect()->sizeDelta = {0, stage->bannerHeight_ / (scale > 0 ? scale : 1)};
            // The label shrinks with a thin strip: 60 units high give size 27, while 100 units
            // would give 45 and are held at 36.
            bannerText->fontSize = std::min(36.f, banner->rect()->sizeDelta.y * 0.45f);
            bannerText->text = "Test ad \xC2\xB7 " + stage->bannerLabel_;
        }
    }

private:
    // The position is an offset from the parent's centre, so texts placed on the card and on its
    // buttons are measured alike.
    static Text* Label(Scene& s, const std::string& name, Transform* parent, const std::string& text, float size,
                       Color color, Vector2 pos, Vector2 box, bool bold) {
        Text* t = UI::CreateText(s, name, parent, text, size, color);
        UI::Place(t->gameObject->rect(), {0.5f, 0.5f}, pos, box);
        t->bold = bold;
        return t;
    }
};

// ---- The stage
AdStage::AdStage(const AdNetworkConfig& config) : config_(config), gen_(config.seed) {}

// Cuts the link from this side. The view's object stays, but its Update and its buttons do nothing
// from here on.
AdStage::~AdStage() {
    if (view_) view_->stage = nullptr;
}

// The one time source for loads and shows. A clock given in the configuration replaces the real
// one, so whoever supplies it decides when timers fall due.
double AdStage::Now() const { return config_.clock ? config_.clock() : (double)Time::realtimeSinceStartup(); }

double AdStage::LoadSeconds() {
    // The distribution needs its upper bound to be no less than the lower. If loadMin is 3 and
    // loadMax 1, the range becomes 3 to 3 and each load takes 3 seconds.
    std::uniform_real_distribution<double> d(config_.loadMin, std::max(config_.loadMin, config_.loadMax));
    double s = d(gen_);
    return config_.mode == AdMode::Slow ? s * config_.slowFactor : s;
}

// An interstitial may be closed after a fixed time on screen; both video kinds wait for
// completed_, which Tick sets once the full time has run.
bool AdStage::closeAvailable() const {
    if (kind_ == Kind::None) return false;
    if (kind_ == Kind::Interstitial) return fullScreenAge() >= config_.closeAfter;
    return completed_;
}

int AdStage::countdown() const {
    if (kind_ == Kind::None || kind_ == Kind::Interstitial) return 0;
    double left = config_.videoSeconds - fullScreenAge();
    // Rounded up, so zero appears only when the time is really over: of 5 seconds, 0.2 in leaves
    // 4.8 and shows 5; 4.5 in shows 1.
    return left <= 0 ? 0 : (int)std::ceil(left);
}

// Ends the show, or returns false and changes nothing while closing is not allowed. The show and
// its completed flag are taken out and the stage is reset before onEnd is posted, so a handler
// that opens another ad finds the stage free.
bool AdStage::PressClose() {
    if (!closeAvailable()) return false;
    Show ended = std::move(show_);
    bool completed = completed_;
    kind_ = Kind::None;
    show_ = Show{};
    completed_ = false;
    if (ended.onEnd) MainThread::Post([fn = ended.onEnd, completed] { fn(completed); });
    return true;
}

// show_ is kept, so each press opens the address and reports again.
void AdStage::PressClick() {
    Application::OpenURL(config_.clickUrl);
    if (show_.onClick) MainThread::Post(show_.onClick);
}

// Does not look for a show already open: it would be overwritten and its onEnd never called.
// Callers must test fullScreen() for None first. The age of the ad counts from openedAt_, and
// completed_ must start false or a video could be closed at once.
void AdStage::Open(Show show) {
    EnsureView();
    show_ = std::move(show);
    kind_ = show_.kind;
    openedAt_ = Now();
    completed_ = false;
}

// There is one strip for both networks, and each call replaces its state, height, label and click
// handler together. Hiding needs no view, so none is created for it.
void AdStage::SetBanner(bool shown, float heightPx, const std::string& label, std::function<void()> onClick) {
    if (shown) EnsureView();
    bannerShown_ = shown;
    bannerHeight_ = heightPx;
    bannerLabel_ = label;
    bannerClick_ = std::move(onClick);
}

// Makes sure of a view first, because only the view's Update calls Tick. The function runs only if
// alive still has an owner when its turn comes.
void AdStage::After(double seconds, std::function<void()> fn, std::weak_ptr<bool> alive) {
    EnsureView();
    timers_.push_back({Now() + seconds, std::move(fn), std::move(alive)});
}

void AdStage::Tick() {
    double now = Now();
    // A callback may add timers: index the list and take each due one out before posting it.
    for (size_t i = 0; i < timers_.size();) {
        if (timers_[i].at > now) {
            // The index moves on only past timers still waiting. After an erase the next timer has
            // slid into place i and must be looked at without a step.
            ++i;
            continue;
        }
        Timer t = std::move(timers_[i]);
        timers_.erase(timers_.begin() + (std::ptrdiff_t)i);
        // Whether the owner lives is tested when the posted function runs, not when the timer
        // falls due, since the owner may go in between.
        MainThread::Post([t] {
            if (!t.alive.expired()) t.fn();
        });
    }
    // The completed_ flag lets the end of a video be reported once, though the countdown stays at
    // zero on later frames. Interstitials are kept out because their countdown is zero from the
    // start.
    if (kind_ != Kind::None && kind_ != Kind::Interstitial && !completed_ && countdown() == 0) {
        completed_ = true;
        if (show_.onCompleted) MainThread::Post(show_.onCompleted);
    }
}

// Creates the view on first need. Without a current scene it does nothing, and the next call that
// needs a view tries again.
void AdStage::EnsureView() {
    if (view_) return;
    Scene* scene = Scene::Current();
    if (!scene) return;
    scene->Build([this](Scene& s) {
        GameObject* go = UI::CreateElement(s, "TestAds", nullptr);
        // Timers and open shows depend on this object, so it must survive a change of scene.
        s.DontDestroyOnLoad(go);
        view_ = go->AddComponent<AdStageView>();
        // Set before Build, so the view is tied to its stage before any of its listeners exist.
        view_->stage = this;
        view_->Build(s);
    });
}

namespace {
// Ad objects die with their owner; callbacks that arrive later find them gone and do nothing.
using Alive = std::shared_ptr<bool>;

// Lets callers pass a callback nobody has set; an empty one is never posted.
void Post(const std::function<void()>& fn) {
    if (fn) MainThread::Post(fn);
}

// An ad's load as a network answers it: no fill at once when off; otherwise, after the load time, a
// network error (fail mode, or every load failing) or loaded, then thenLoaded.
template <class Ad>
void AnswerLoad(AdStage& stage, Ad* ad, bool& loaded, const Alive& alive, std::function<void()> thenLoaded = nullptr) {
    AdNetworkConfig& c = stage.config();
    // Only a weak reference goes into the callbacks. A shared one would keep the token alive
    // itself, and the test for a dead ad would never succeed.
    std::weak_ptr<bool> weak = alive;
    if (c.mode == AdMode::Off) {
        MainThread::Post([ad, weak] {
            if (!weak.expired() && ad->onFailedToLoad) ad->onFailedToLoad("No fill");
        });
        return;
    }
    // Decided when the load begins: changing the mode during the wait does not alter the answer of
    // a load already on its way.
    bool fail = c.failEveryLoad || c.mode == AdMode::Fail;
    // Holds a raw pointer to the ad and a reference to its loaded flag. Both are usable only
    // because the timer skips this function once the ad's token has gone.
    stage.After(stage.LoadSeconds(), [ad, fail, &loaded, thenLoaded] {
        if (fail) {
            if (ad->onFailedToLoad) ad->onFailedToLoad("Network error");
            return;
        }
        // Set before the callbacks, so a handler of onLoaded may call Show straight away.
        // thenLoaded comes last, after the game has heard of the load.
        loaded = true;
        if (ad->onLoaded) ad->onLoaded();
        if (thenLoaded) thenLoaded();
    }, weak);
}

// A loaded full-screen ad opens on the stage unless another one covers it; its opening callbacks
// (opened) follow on the main thread, and every callback reaches the ad only while it lives.
template <class Ad>
void OpenFullScreen(AdStage& stage, Ad* ad, AdStage::Kind kind, bool& loaded, const Alive& alive,
                    std::function<void()> completed, std::function<void()> opened) {
    // An ad refused here because another one is open stays loaded and can be shown later. Nothing
    // is reported to the caller.
    if (!loaded || stage.fullScreen() != AdStage::Kind::None) return;
    // A load is good for one show; the next one needs a new Load.
    loaded = false;
    std::weak_ptr<bool> a = alive;
    AdStage::Show s;
    s.kind = kind;
    s.onClick = [ad, a] {
        if (!a.expired() && ad->onLeavingApplication) ad->onLeavingApplication();
    };
    if (completed) s.onCompleted = [a, completed] {
        if (!a.expired()) completed();
    };
    // The completed flag is not used here, as a reward is reported by onCompleted when the
    // countdown ends, before the ad can be closed.
    s.onEnd = [ad, a](bool) {
        if (!a.expired() && ad->onClosed) ad->onClosed();
    };
    stage.Open(std::move(s));
    // Posted only after the stage has opened, so the opening callbacks find the ad on screen.
    MainThread::Post([a, opened] {
        if (!a.expired()) opened();
    });
}

// ---- Mobile-ads network
class OurBanner : public AdBannerView {
public:
    OurBanner(std::shared_ptr<AdStage> stage, std::string unitId, AdSize size, float heightPx)
        : stage_(std::move(stage)), unitId_(std::move(unitId)), size_(size), heightPx_(heightPx) {}
    // Destroy takes the strip off the stage, whose click handler points at this banner, before the
    // object goes.
    ~OurBanner() override { Destroy(); }

    void Load(const AdRequest&) override {
        AdNetworkConfig& c = stage_->config();
        if (c.throwOnLoad) throw std::runtime_error("banner load refused by the network");
        if (destroyed_) return;  // and a destroyed banner's answers never arrive: Destroy drops alive_
        // If Show was called before the load ended, the banner appears now; a Hide in between
        // clears the wish and it stays off.
        AnswerLoad(*stage_, this, loaded_, alive_, [this] {
            if (wantShown_) Show();
        });
    }
    void Show() override {
        if (stage_->config().throwOnShow) throw std::runtime_error("banner show refused by the network");
        wantShown_ = true;
        // Before the load ends only the wish is kept. A banner already on screen returns here too,
        // so repeated calls report no further impression.
        if (!loaded_ || destroyed_ || shown_) return;
        shown_ = true;
        // The size tells the kind: {0, 50} gives "smart banner 50 dp", {320, 50} gives "adaptive
        // banner 50 dp", and a height of 0 gets no prefix.
        std::string kind = size_.height == 0 ? "" : (size_.width == 0 ? "smart " : "adaptive ");
        stage_->SetBanner(true, heightPx_, kind + "banner " + std::to_string(size_.height) + " dp", [this] { Click(); });
        // One impression per show.
        Post([a = std::weak_ptr<bool>(alive_), this, v = stage_->config().paid] {
            if (!a.expired() && onPaid) onPaid(v);
        });
    }
    void Hide() override {
        wantShown_ = false;
        // Only a banner that is itself on screen may clear the strip; otherwise hiding it would
        // take away one shown by another owner.
        if (!shown_) return;
        shown_ = false;
        stage_->SetBanner(false, 0, "", nullptr);
    }
    // Final for this object: later loads return without an answer, and dropping the token silences
    // callbacks still on their way. The strip is cleared first, and a second call does nothing.
    void Destroy() override {
        if (destroyed_) return;
        Hide();
        destroyed_ = true;
        loaded_ = false;
        alive_.reset();
    }
    float HeightInPixels() const override { return heightPx_; }

private:
    void Click() {
        Application::OpenURL(stage_->config().clickUrl);
        std::weak_ptr<bool> a = alive_;
        // The callbacks are looked up when the posted function runs, so handlers set or changed
        // after the tap are the ones called.
        MainThread::Post([this, a] {
            if (a.expired()) return;
            if (onOpening) onOpening();
            if (onLeavingApplication) onLeavingApplication();
        });
    }
    std::shared_ptr<AdStage> stage_;
    std::string unitId_;
    AdSize size_;
    float heightPx_;
    bool loaded_ = false, shown_ = false, wantShown_ = false, destroyed_ = false;
    Alive alive_ = std::make_shared<bool>(true);
};

class OurInterstitial : public AdInterstitial {
public:
    OurInterstitial(std::shared_ptr<AdStage> stage, std::string unitId)
        : stage_(std::move(stage)), unitId_(std::move(unitId)) {}
    // Answers, clicks and closings that arrive after this find the token expired and do not touch
    // the object.
    ~OurInterstitial() override { alive_.reset(); }

    void Load(const AdRequest&) override {
        AdNetworkConfig& c = stage_->config();
        if (c.throwOnLoad) throw std::runtime_error("interstitial load refused by the network");
        AnswerLoad(*stage_, this, loaded_, alive_);
    }
    bool IsLoaded() const override { return loaded_; }
    void Show() override {
        if (stage_->config().throwOnShow) throw std::runtime_error("interstitial show refused by the network");
        // The ad opens with no completion step, and the opening is reported before the payment.
        OpenFullScreen(*stage_, this, AdStage::Kind::Interstitial, loaded_, alive_, nullptr,
                       [this, v = stage_->config().paid] {
                           if (onOpening) onOpening();
                           if (onPaid) onPaid(v);
                       });
    }
    // Drops only the loaded ad; unlike a destroyed banner, this object can load again.
    void Destroy() override { loaded_ = false; }

private:
    std::shared_ptr<AdStage> stage_;
    std::string unitId_;
    bool loaded_ = false;
    Alive alive_ = std::make_shared<bool>(true);
};

class OurRewarded : public AdRewardedVideo {
public:
    explicit OurRewarded(std::shared_ptr<AdStage> stage) : stage_(std::move(stage)) {}
    ~OurRewarded() override { alive_.reset(); }

    void Load(const AdRequest&, const std::string&) override {
        AdNetworkConfig& c = stage_->config();
        if (c.throwOnLoad) throw std::runtime_error("rewarded video load refused by the network");
        AnswerLoad(*stage_, this, loaded_, alive_);
    }
    bool IsLoaded() const override { return loaded_; }
    void Show() override {
        if (stage_->config().throwOnShow) throw std::runtime_error("rewarded video show refused by the network");
        // The reward is tied to the end of the countdown and not to the closing, so it is posted
        // before onClosed.
        OpenFullScreen(
            *stage_, this, AdStage::Kind::Rewarded, loaded_, alive_,
            [this] {
                // A fixed reward for each completed video: the type "coins" and the amount 10.
                if (onRewarded) onRewarded("coins", 10);
            },
            [this] {
                if (onOpening) onOpening();
                if (onStarted) onStarted();
            });
    }

private:
    std::shared_ptr<AdStage> stage_;
    bool loaded_ = false;
    Alive alive_ = std::make_shared<bool>(true);
};

class OurMobileAds : public MobileAdsNetwork {
public:
    // The pointer is copied into both members and not moved, since the rewarded video needs the
    // same stage.
    explicit OurMobileAds(std::shared_ptr<AdStage> stage) : stage_(stage), rewarded_(stage) {}

    void Initialize(std::function<void(const std::map<std::string, bool>&)> onReady) override {
        // The single adapter is reported as not ready in Off mode; onReady is called in either
        // case, and later through the main thread.
        std::map<std::string, bool> adapters{{"nubra.test", stage_->config().mode != AdMode::Off}};
        MainThread::Post([onReady, adapters] {
            if (onReady) onReady(adapters);
        });
    }
    // The game asks only for the bottom strip, which is where the stage draws every banner.
    std::unique_ptr<AdBannerView> CreateBanner(const std::string& unitId, AdSize size, AdPosition) override {
        float scale = DeviceScale();
        int h = size.height;
        // Units become whole pixels: a height of 50 at a scale of 2.625 is 131.25 and gives 131.
        return std::make_unique<OurBanner>(stage_, unitId, size, (float)std::lround(h * scale));
    }
    // Smart banners take the full width and a height by screen height: 32, 50 or 90 units.
    AdSize SmartBannerSize() const override {
        // The screen height is taken in units, not pixels: 1280 pixels at a scale of 2 are 640
        // units and give 50; 1920 pixels are 960 units and give 90. The width of 0 marks the size
        // as a smart one.
        float hdp = (float)Screen::height() / DeviceScale();
        return {0, hdp <= 400 ? 32 : hdp <= 720 ? 50 : 90};
    }
    // Adaptive banners keep the 320 x 50 shape for the width, from 50 to 90 units high and never more than
    // 15 % of the screen's height (a small window gets a thinner strip, though not under 32).
    AdSize AnchoredAdaptiveSize(int widthDp) const override {
        if (widthDp <= 0) return {0, 0};
        // A width of 411 gives 64.2, rounded to 64. On a screen 310 units high the cap is 46 and
        // wins; at 200 units the cap is 30 and the lower limit of 32 wins. A width of zero or less
        // gives an empty size.
        int h = std::clamp((int)std::lround(widthDp * 50.0 / 320.0), 50, 90);
        int cap = (int)(0.15f * (float)Screen::height() / DeviceScale());
        h = std::max(32, std::min(h, cap));
        return {widthDp, h};
    }
    // 160 dots per inch count as one pixel per unit, so 320 gives 2. An unknown density gives 1,
    // which also keeps the divisions by this scale from a zero.
    float DeviceScale() const override { return Screen::dpi() > 0 ? Screen::dpi() / 160.f : 1.f; }
    std::unique_ptr<AdInterstitial> CreateInterstitial(const std::string& unitId) override {
        return std::make_unique<OurInterstitial>(stage_, unitId);
    }
    // One rewarded video serves the whole network, and the reference is good only as long as this
    // object.
    AdRewardedVideo& RewardedVideo() override { return rewarded_; }

private:
    std::shared_ptr<AdStage> stage_;
    OurRewarded rewarded_;
};

// ---- Video-ads network: one default placement for full-screen videos and a "banner" placement.
class OurVideoAds : public VideoAdsNetwork {
public:
    explicit OurVideoAds(std::shared_ptr<AdStage> stage) : stage_(std::move(stage)) {}
    // Timers and show results still on their way carry this token and return without touching the
    // object once it is gone.
    ~OurVideoAds() override { alive_.reset(); }

    void Initialize(const std::string& gameId, bool testMode) override {
        AdNetworkConfig& c = stage_->config();
        if (c.throwOnLoad) throw std::runtime_error("the video-ads network refused to start");
        // A repeated start is ignored, so the placements are not loaded twice.
        if (initialized_) return;
        initialized_ = true;
        Log::Info("video ads: started for game " + gameId + (testMode ? " (test mode)" : ""));
        LoadPlacements();
    }
    bool IsInitialized() const override { return initialized_; }
    bool IsReady(const std::optional<std::string>& placement) const override {
        if (!initialized_) return false;
        // Any name other than "banner", or none at all, means the full-screen video.
        return placement && *placement == "banner" ? bannerReady_ : videoReady_;
    }
    void Show(const std::optional<std::string>& placement, std::function<void(ShowResult)> onResult) override {
        AdNetworkConfig& c = stage_->config();
        if (c.throwOnShow) throw std::runtime_error("video show refused by the network");
        // Not ready, or covered by another ad of either network: the call returns and onResult is
        // not called.
        if (!IsReady(placement) || stage_->fullScreen() != AdStage::Kind::None) return;
        // Used up before the outcome is known, so a failed show needs a reload just as a finished
        // one does.
        videoReady_ = false;
        std::weak_ptr<bool> a = alive_;
        // The result is posted without opening the stage, so showing_ stays false, and the next
        // video starts loading at once.
        if (c.failShows) {
            MainThread::Post([onResult] {
                if (onResult) onResult(ShowResult::Failed);
            });
            Reload(a);
            return;
        }
        showing_ = true;
        AdStage::Show s;
        s.kind = AdStage::Kind::Video;
        s.onEnd = [this, a, onResult](bool completed) {
            if (a.expired()) return;
            // Cleared before the result is reported, so a handler asking IsShowing gets false.
            // IsReady stays false for videos until the reload has run its time.
            showing_ = false;
            if (onResult) onResult(completed ? ShowResult::Finished : ShowResult::Skipped);
            Reload(a);
        };
        stage_->Open(std::move(s));
    }
    bool IsShowing() const override { return showing_; }
    void ShowBanner(const std::string& placement) override {
        if (stage_->config().throwOnShow) throw std::runtime_error("video banner show refused by the network");
        if (!IsReady(placement)) return;
        float scale = Screen::dpi() > 0 ? Screen::dpi() / 160.f : 1.f;
        // The strip is 50 units high, rounded to whole pixels, and replaces whatever banner the
        // shared stage was showing.
        stage_->SetBanner(true, std::round(50 * scale), "video banner 50 dp", [this] {
            Application::OpenURL(stage_->config().clickUrl);
        });
        bannerOnScreen_ = true;
    }
    void HideBanner(bool destroy) override {
        // The strip is cleared only if this network put a banner up, so a hide without a show
        // leaves a mobile banner alone.
        if (bannerOnScreen_) stage_->SetBanner(false, 0, "", nullptr);
        bannerOnScreen_ = false;
        if (destroy) bannerReady_ = false;
    }

private:
    // The configuration is read at each call, so a changed mode takes effect with the next load.
    // Slow mode still fills, only later.
    bool Fills() const {
        const AdNetworkConfig& c = stage_->config();
        return c.mode != AdMode::Off && c.mode != AdMode::Fail && !c.failEveryLoad;
    }
    void LoadPlacements() {
        if (!Fills()) return;  // never ready: no fill
        std::weak_ptr<bool> a = alive_;
        // One wait serves both placements, which become ready together.
        stage_->After(stage_->LoadSeconds(), [this] {
            videoReady_ = true;
            bannerReady_ = true;
        }, a);
    }
    // Brings back the full-screen video after a show; the banner placement is not used up by
    // showing and needs no reload.
    void Reload(std::weak_ptr<bool> a) {
        if (!Fills()) return;
        stage_->After(stage_->LoadSeconds(), [this] { videoReady_ = true; }, a);
    }
    std::shared_ptr<AdStage> stage_;
    bool initialized_ = false, videoReady_ = false, bannerReady_ = false, showing_ = false, bannerOnScreen_ = false;
    Alive alive_ = std::make_shared<bool>(true);
};

}  // namespace

// Both networks get the same stage, so a full-screen ad of one blocks the other and they take
// turns on one banner strip. Each network shares ownership of the stage and hands it on to its
// ads, so it lives as long as any of them.
OurAdNetworks MakeOurAdNetworks(const AdNetworkConfig& config) {
    OurAdNetworks n;
    n.stage = std::make_shared<AdStage>(config);
    n.mobile = std::make_unique<OurMobileAds>(n.stage);
    n.video = std::make_unique<OurVideoAds>(n.stage);
    return n;
}
