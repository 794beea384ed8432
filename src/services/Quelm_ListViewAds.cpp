/*
 * Turns a remote JSON text into a row of icons in a scroll strip. A delayed routine copies the
 * current text into JsonData, and the rebuild works from that copy: parse, discard the old icons,
 * shuffle, place the accepted elements, then start the picture downloads. Parsing comes before
 * discarding, so a text that cannot be read costs the row nothing. The row's order, and which icon
 * stands for a type, can change with each rebuild.
 */
#include "services/Quelm_ListViewAds.h"

#include <algorithm>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/BoundedJson.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/UI.h"
#include "presentation/HorizontalScroll.h"
#include "presentation/Quelm_EffectIcon.h"
#include "services/MoreApp.h"
#include "services/Quelm_AdsManager.h"
#include "services/Quelm_FBController.h"
#include "services/Quelm_ItemListView.h"

namespace {
constexpr float kPitch = 210, kFirstX = 100, kFirstWidth = 215, kIconScale = 1.2f;

// Destroyed objects stay in the scene; taken off the strip, they cost its layout nothing at the next rebuild.
void Discard(GameObject* go) {
    go->transform.SetParent(nullptr);
    go->scene->Destroy(go);
}
}  // namespace

void Quelm_ListViewAds::OnEnable() {
    if (enabledOnce_) return;
    enabledOnce_ = true;
    StartRoutine(LoadAfter(10));
}

void Quelm_ListViewAds::OnApplicationPause(bool paused) {
    // justShowInters stays true until 2 s after an interstitial closes, so coming back from that
    // ad does not count as a return to the game.
    if (paused || Quelm_AdsManager::justShowInters || !Quelm_AdsManager::IsInternetConnection()) return;
    StartRoutine(LoadAfter(10));
}

Routine Quelm_ListViewAds::LoadAfter(float seconds) {
    co_await WaitSeconds(seconds);
    LoadStep();
}

void Quelm_ListViewAds::LoadStep() {
    if (CheckChangeData()) {
        Log::Info("ListViewAds Changed");
        // An empty remote text is copied too. LoadAdsFromFirebase then returns at once and the
        // icons already built stay.
        JsonData = Quelm_FBController::list_view_ads_value;
    } else {
        Log::Info("ListViewAds Not Change");
    }
    // Rebuilt (and reshuffled) even when the text is the same.
    LoadAdsFromFirebase();
}

bool Quelm_ListViewAds::CheckChangeData() { return JsonData != Quelm_FBController::list_view_ads_value; }

void Quelm_ListViewAds::LoadAdsFromFirebase() {
    if (JsonData.empty()) return;
    Log::Info("LoadAdsFromFirebase");
    ParseJsonData();
    LoadSprite();
}

void Quelm_ListViewAds::ParseJsonData() {
    using Json = nlohmann::json;
    Json doc;
    std::string why;
    if (!BoundedJson::Parse(JsonData, Quelm_FBController::kCatalogueLimits, doc, why)) {
        Log::Warn("list-view catalogue is not readable JSON (" + why + "); the row stays as it was");
        return;
    }
    if (!doc.is_object() || !doc.contains(LIST_VIEW_ADS_KEY)) return;
    Json arr = std::move(doc[LIST_VIEW_ADS_KEY]);
    if (!arr.is_array()) {
        Log::Warn("list-view catalogue: \"list_view_ads\" is not an array; the row stays as it was");
        return;
    }
    if (!m_RectContentHorizontal || !iconPrefab) return;

    for (Quelm_ItemListView* icon : listViewAds) Discard(icon->gameObject);
    // From here the old row is gone. An empty array therefore leaves no icons, unlike the failures
    // above, which return earlier.
    listViewAds.clear();

    if (arr.size() > kMaxIcons) {
        Log::Warn("list-view catalogue: " + std::to_string(arr.size()) + " icons, only the first " +
                  std::to_string(kMaxIcons) + " read");
        // The cut comes before the shuffle, so elements past the first 64 of the text cannot
        // appear in the row.
        arr.erase(arr.begin() + (long)kMaxIcons, arr.end());
    }
    const int n = (int)arr.size();
    // Each place i swaps with a random place from i to n - 1. With n = 3, place 0 draws from 0 to
    // 2, place 1 from 1 to 2, and place 2 keeps what is left.
    for (int i = 0; i < n; ++i) std::swap(arr[(size_t)i], arr[(size_t)Random::Range(i, n)]);

    RectTransform* content = m_RectContentHorizontal;
    int index = 0;
    std::vector<std::string> types;
    for (int e = 0; e < n; ++e) {
        const Json& el = arr[(size_t)e];
        bool scalars = el.is_object();
        // A missing key is accepted; only a present value that yields no text rejects the element.
        // The number logged below counts in shuffled order, so it is not the element's place in
        // the remote text.
        for (const char* key : {APP_NAME_KEY, IMG_LINK_KEY, STORE_LINK_KEY, TYPE_APP})
            if (scalars && el.contains(key) && !BoundedJson::TextOf(el[key])) scalars = false;
        if (!scalars) {
            Log::Warn("list-view catalogue: element " + std::to_string(e) +
                      " is not an object of texts; the row ends before it");
            break;
        }
        // For index 2 the width is 2 * 210 + 215 = 635 and the icon stands at 2 * 210 + 100 = 520.
        content->sizeDelta.x = index * kPitch + kFirstWidth;
        GameObject* go = gameObject->scene->Instantiate(iconPrefab, content->transform());
        go->transform.localScale = {kIconScale, kIconScale, kIconScale};
        if (RectTransform* r = go->rect()) {
            r->anchorMin = r->anchorMax = {0, 0.5f};
            r->anchoredPosition = {index * kPitch + kFirstX, 0};
        }
        auto* icon = go->GetComponent<Quelm_ItemListView>();
        if (!icon) {
            Discard(go);
            continue;
        }
        listViewAds.push_back(icon);
        auto text = [&](const char* key, std::string& out) {
            if (!el.contains(key)) return false;
            std::string v = BoundedJson::TextOf(el[key]).value_or(std::string());
            // A text that is too long leaves the field as it was but still returns true, so such a
            // type_app takes part in the duplicate check with the field's present value.
            if (v.size() <= kMaxTextBytes) out = std::move(v);
            return true;
        };
        std::string name;
        if (text(APP_NAME_KEY, name)) icon->SetName(name);
        text(IMG_LINK_KEY, icon->url_image);
        text(STORE_LINK_KEY, icon->url_store);
        if (text(TYPE_APP, icon->type_app)) {
            if (std::find(types.begin(), types.end(), icon->type_app) != types.end()) {
                // Takes back the width given to this icon. At index 2 it becomes 425, the same as
                // 210 + 215 for two icons. The index does not advance, so the next element takes
                // the place.
                content->sizeDelta.x = index * kPitch + 5;
                listViewAds.pop_back();
                Discard(go);
                continue;
            }
            types.push_back(icon->type_app);
        }
        if (auto* pulse = go->GetComponent<Quelm_EffectIcon>()) {
            // Staggers the pulses: icons 0 to 3 wait 1, 2, 3 and 4, and icon 4 starts again at 1.
            pulse->delayStart = (float)(index % 4) + 1;
            // Made under a shown row, the pulse has already begun with the template's delay.
            if (pulse->isActiveAndEnabled()) {
                pulse->StopAllRoutines();
                pulse->StartRoutine(pulse->StartEffect());
            }
        }
        ++index;
    }
    if (scroll) scroll->ResetPosition();
}

void Quelm_ListViewAds::LoadSprite() {
    for (Quelm_ItemListView* icon : listViewAds) icon->LoadSprite();
}

void Quelm_ListViewAds::ResetPositionListViewAds() {
    const size_t n = listViewAds.size();
    std::vector<Vector2> p;
    for (Quelm_ItemListView* icon : listViewAds) p.push_back(icon->gameObject->rect()->anchoredPosition);
    // Reads from the copy p, because positions are overwritten as the loop runs. With 6 icons,
    // icon 0 takes place 4 and icon 3 takes place 7 % 6 = 1. With 4 icons nothing moves, and an
    // empty row never reaches the modulo.
    for (size_t k = 0; k < n; ++k) listViewAds[k]->gameObject->rect()->anchoredPosition = p[(k + 4) % n];
    if (scroll) scroll->ResetPosition();
}
