/*
 * Offers other games in a pop-up with one big slot and several small ones, filled at random from
 * two remote catalogues. The handler, a single instance that survives scene loads, parses both
 * texts into adsinfo, leaves out retired entries and hands the chosen ones to the slots through
 * SetInfo. A slot then fetches a missing picture and reveals title and link after a delay. Taps
 * are counted in the stored preferences, and enough of them retire a link for both lists. Reading
 * the catalogue again rebuilds the lists, so an entry's address must not be followed after a wait
 * or a download.
 */
#include "services/Quelm_SmartMoreAppHandler.h"

#include <algorithm>
#include <optional>

#include <nlohmann/json.hpp>

#include "platform/Application.h"
#include "platform/BoundedJson.h"
#include "platform/ImageDownload.h"
#include "platform/Log.h"
#include "platform/ParseNumber.h"
#include "platform/Prefs.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/Tween.h"
#include "platform/UI.h"
#include "services/Quelm_FBController.h"
#include "presentation/RoundedPicture.h"
#include "state/Quelm_MainState.h"

namespace {

using Json = nlohmann::json;

using BoundedJson::TextOf;

// The stored list holds links that each end in ";", as in "a;b;". Searching with the ";" keeps a
// link from matching a longer one that merely begins with it.
bool Retired(const std::string& clicked, const std::string& url) { return clicked.find(url + ";") != std::string::npos; }

}  // namespace

// ---- AdsItem
void AdsItem::SetInfo(MoreApp::AdsItemType2& entry) {
    imageUrl = entry.imageUrl;
    numberClick = entry.numberClick;
    // Each SetInfo makes the downloads and reveals of earlier calls out of date; they compare
    // their own number with this one before touching the slot.
    int gen = ++generation_;
    if (entry.sprite && AppImage) AppImage->sprite = entry.sprite;
    if (!imageUrl.empty() && !entry.sprite) {
        // The entry keeps its picture so that a later show needs no second download; the slot's
        // previous picture stays when the download fails.
        MoreApp::AdsItemType2* target = &entry;
        std::string url = imageUrl;
        std::shared_ptr<bool> alive = alive_;
        ImageDownload::Fetch(url, [this, alive, gen, target, url](Sprite* sprite, const std::string& error) {
            if (!*alive) return;
            if (!sprite) {
                Log::Warn("cross-promotion picture " + url.substr(0, 200) + ": " + error);
                return;
            }
            RoundPictureCorners(sprite);
            // The catalogue may have been read again meanwhile; only an entry still in it is written.
            auto* h = Quelm_SmartMoreAppHandler::instance;
            if (h) {
                // target is only compared, never followed, since a new read may have freed the
                // entry. The address check alone is not enough, because a new entry can lie in the
                // same place; the picture address has to match too.
                for (auto* list : {&h->adsinfo.smart_more_app.list_big_ad, &h->adsinfo.smart_more_app.list_small_ad})
                    for (auto& e : *list)
                        if (&e == target && e.imageUrl == url) e.sprite = sprite;
            }
            // A late picture is still kept in its entry above, but the slot shows it only if no
            // newer entry has been set.
            if (gen == generation_ && AppImage) AppImage->sprite = sprite;
        });
    }
    std::string store = entry.storeUrl, title = entry.title;
    // Link and title travel as copies, so the routine does not depend on the catalogue entry
    // during its wait.
    StartRoutine(Reveal(gen, store, title));
}

Routine AdsItem::Reveal(int gen, std::string store, std::string title) {
    co_await WaitSeconds(2);
    if (gen != generation_) co_return;
    isLoaded = true;
    AppStoreUrl = store;
    if (download) download->SetActive(true);
    AppTitle = title;
    if (titleText) titleText->text = title;
}

void AdsItem::Update() {
    if (isLoaded && !isdone) {
        // isdone is never reset here, so the loading cover is taken off once, at the first reveal.
        isdone = true;
        if (Loading) Loading->SetActive(false);
    }
}

void AdsItem::ImageClick() {
    if (!AppStoreUrl.empty()) {
        Quelm_FBController::LogEvent("click_more_app", "app_link", AppStoreUrl);
        int32_t count = Prefs::GetInt(AppStoreUrl, 0);
        // The link itself is the preference key of its tap count. The count stops at the largest
        // value, because overflowing a signed integer is undefined.
        if (count < INT32_MAX) ++count;
        Prefs::SetInt(AppStoreUrl, count);
        std::string clicked = Prefs::GetString(LIST_MORE_APP_CLICKED_KEY, "");
        // With numberClick 3, the third tap brings the count to 3 and adds the link to the retired
        // list. Later taps also meet the count, so the second test keeps the link from being added
        // again.
        if (count >= numberClick && !Retired(clicked, AppStoreUrl))
            Prefs::SetString(LIST_MORE_APP_CLICKED_KEY, clicked + AppStoreUrl + ";");
        Application::OpenURL(AppStoreUrl);
    }
    if (!AppTitle.empty()) Quelm_FBController::LogEvent("click_more_app", "app_title", AppTitle);
}

// ---- Handler
Quelm_SmartMoreAppHandler::~Quelm_SmartMoreAppHandler() {
    if (instance == this) instance = nullptr;
}

void Quelm_SmartMoreAppHandler::Awake() {
    if (instance && instance != this) {
        gameObject->scene->Destroy(gameObject);
        return;
    }
    instance = this;
    gameObject->scene->DontDestroyOnLoad(gameObject);
}

void Quelm_SmartMoreAppHandler::OnEnable() {
    // The instance test keeps a duplicate, which Awake has marked for destruction, from starting a
    // read of its own.
    if (enabledOnce_ || instance != this) return;
    enabledOnce_ = true;
    StartRoutine(FirstRead());
}

Routine Quelm_SmartMoreAppHandler::FirstRead() {
    co_await WaitSeconds(5);
    // An interstitial result within these 5 s may already have had the catalogue read.
    if (!isLoaded) GetInfoAdsFromFirebase();
}

void Quelm_SmartMoreAppHandler::ParseJsonData(std::vector<MoreApp::AdsItemType2>& list, const std::string& json) {
    if (json.empty()) return;
    Json doc;
    std::string why;
    if (!BoundedJson::Parse(json, Quelm_FBController::kCatalogueLimits, doc, why)) {
        Log::Warn("cross-promotion catalogue is not readable JSON (" + why + "); kept the previous entries");
        return;
    }
    if (!doc.is_object() || !doc.contains(SMART_HOUSE_ADS)) return;
    const Json& arr = doc[SMART_HOUSE_ADS];
    if (!arr.is_array()) {
        Log::Warn("cross-promotion catalogue: \"smart_house_ads\" is not an array; kept the previous entries");
        return;
    }
    // Failures above keep the previous entries. Past this point the list is replaced, and a bad
    // entry ends the reading with the good ones before it kept.
    list.clear();
    if (arr.size() > kMaxEntries)
        Log::Warn("cross-promotion catalogue: " + std::to_string(arr.size()) + " entries, only the first " +
                  std::to_string(kMaxEntries) + " read");
    size_t n = std::min(arr.size(), kMaxEntries);
    for (size_t i = 0; i < n; ++i) {
        const Json& e = arr[i];
        if (!e.is_object()) {
            Log::Warn("cross-promotion catalogue: entry " + std::to_string(i) + " is not an object; later entries dropped");
            return;
        }
        MoreApp::AdsItemType2 item;
        bool scalar = true;
        auto textOf = [&](const char* key) -> std::optional<std::string> {
            if (!e.contains(key)) return std::nullopt;
            std::optional<std::string> v = TextOf(e[key]);
            // A missing key is allowed and gives no value. Only a present value that is not a text
            // marks the entry as bad, and that is judged once all six keys have been read.
            if (!v) scalar = false;
            return v;
        };
        auto text = [&](const char* key, std::string& out) {
            std::optional<std::string> v = textOf(key);
            // A text over the limit leaves its field at the default; the entry itself stays.
            if (v && v->size() <= kMaxTextBytes) out = std::move(*v);
        };
        text(APP_NAME_KEY, item.title);
        text(IMG_LINK_KEY, item.imageUrl);
        text(STORE_LINK_KEY, item.storeUrl);
        text(CATALOGUE, item.catalogue);
        std::optional<std::string> clicks = textOf(NUMBER_CLICK), overwrite = textOf(OVERWRITE);
        if (!scalar) {
            Log::Warn("cross-promotion catalogue: entry " + std::to_string(i) +
                      " has a list or object where a text belongs; later entries dropped");
            return;
        }
        if (clicks) {
            auto n32 = ParseNumber<int32_t>(*clicks);
            if (!n32) {
                Log::Warn("cross-promotion catalogue: entry " + std::to_string(i) +
                          " has an unreadable number_click; later entries dropped");
                return;
            }
            item.numberClick = *n32;
        }
        if (overwrite) {
            std::string v = *overwrite;
            // Letter case does not matter: "true" and "True" both count, while other texts such as
            // "1" give false. The unsigned char matters because toupper is undefined for negative
            // values.
            std::transform(v.begin(), v.end(), v.begin(), [](unsigned char c) { return (char)std::toupper(c); });
            item.overwrite = v == "TRUE";
        }
        list.push_back(std::move(item));
    }
}

void Quelm_SmartMoreAppHandler::GetInfoAdsFromFirebase() {
    auto& c = adsinfo.smart_more_app;
    ParseJsonData(c.list_big_ad, Quelm_FBController::list_big_ads_value);
    ParseJsonData(c.list_small_ad, Quelm_FBController::list_small_ads_value);
    // Both lists must have entries. Otherwise isLoaded stays false, and the next interstitial
    // result has the catalogue read again.
    if (!c.list_big_ad.empty() && !c.list_small_ad.empty()) {
        LoadSmartMoreApp();
        isLoaded = true;
    } else {
        isLoaded = false;
    }
}

void Quelm_SmartMoreAppHandler::LoadAdsFromFirebase() { GetInfoAdsFromFirebase(); }

bool Quelm_SmartMoreAppHandler::CheckToShowSmartMoreApp() {
    Log::Info("CheckToShowSmartMoreApp");
    const auto& big = adsinfo.smart_more_app.list_big_ad;
    const auto& small = adsinfo.smart_more_app.list_small_ad;
    // Both lists need entries, but one link in either list that is not retired is enough for a
    // true result.
    if (big.empty() || small.empty()) return false;
    std::string clicked = Prefs::GetString(AdsItem::LIST_MORE_APP_CLICKED_KEY, "");
    bool any = false;
    for (const auto* list : {&big, &small})
        for (const auto& e : *list)
            if (!Retired(clicked, e.storeUrl)) any = true;
    Log::Info(std::string("CheckToShowSmartMoreApp: ") + (any ? "True" : "False"));
    return any;
}

void Quelm_SmartMoreAppHandler::ShowSmartMoreApp() {
    // Activated first, because LoadSmartMoreApp returns at once while the pop-up is inactive.
    SmartMoreApp->SetActive(true);
    LoadSmartMoreApp();
    Quelm_FBController::LogEvent("show_more_app");
}

void Quelm_SmartMoreAppHandler::HideSmartMoreApp() {
    SmartMoreApp->SetActive(false);
    if (Quelm_MainState::state != Quelm_MainState::State::GameOver) Quelm_MainState::state = Quelm_MainState::State::Ingame;
}

void Quelm_SmartMoreAppHandler::LoadSmartMoreApp() {
    Log::Info("LoadSmartMoreApp");
    // A catalogue read also ends up here: it refills the slots of an open pop-up and does nothing
    // to a closed one.
    if (!SmartMoreApp || !SmartMoreApp->activeSelf()) return;
    std::string clicked = Prefs::GetString(AdsItem::LIST_MORE_APP_CLICKED_KEY, "");
    std::vector<std::string> shown;
    auto addShown = [&](const std::string& family) {
        if (std::find(shown.begin(), shown.end(), family) == shown.end()) shown.push_back(family);
    };
    auto& big = adsinfo.smart_more_app.list_big_ad;
    auto& small = adsinfo.smart_more_app.list_small_ad;

    std::vector<size_t> bigOpen;
    for (size_t i = 0; i < big.size(); ++i)
        if (!Retired(clicked, big[i].storeUrl)) bigOpen.push_back(i);
    if (!bigOpen.empty()) {
        // Must be a reference: SetInfo remembers the entry's address to store the picture in the
        // catalogue, and a copy's address would never match.
        auto& e = big[bigOpen[(size_t)Random::Range(0, (int)bigOpen.size())]];
        if (bigAds) bigAds->SetInfo(e);
        // The big offer's family is noted first, so that the small slots avoid it.
        addShown(e.catalogue);
    }

    std::vector<size_t> candidates;
    for (size_t i = 0; i < small.size(); ++i) {
        const auto& e = small[i];
        if (Retired(clicked, e.storeUrl)) continue;
        bool familyShown = std::find(shown.begin(), shown.end(), e.catalogue) != shown.end();
        // Within a family the first open entry in list order wins, unless a later one has
        // overwrite set. If the big slot shows family A and the small list holds A, B, B, only the
        // first B becomes a candidate; an A with overwrite would join it.
        if (familyShown && !e.overwrite) continue;
        addShown(e.catalogue);
        candidates.push_back(i);
    }
    for (AdsItem* slot : listSmallAds) {
        // With fewer candidates than slots, the remaining slots keep what they showed before.
        if (candidates.empty()) break;
        size_t k = (size_t)Random::Range(0, (int)candidates.size());
        if (slot) slot->SetInfo(small[candidates[k]]);
        // Removing the drawn candidate keeps two slots from getting the same entry. A null slot
        // uses up a candidate as well.
        candidates.erase(candidates.begin() + (long)k);
    }
}
