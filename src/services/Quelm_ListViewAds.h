#pragma once
// The game-over row of the maker's other games, built from the remote text list_view_ads: shuffled, at
// most one icon per game type, pictures downloaded per icon. Whether the row shows is the game-over
// screen's choice; the row itself is built regardless, 10 s after it is first enabled and 10 s after
// each return from the background with a network and no full-screen ad just shown.
//   Layout in the content rectangle: icon pitch 210, first centre 100, width 215 + 210 per further icon.
#include <string>
#include <vector>

#include "platform/Object.h"
#include "platform/Scene.h"

class HorizontalScroll;
class RectTransform;
class Quelm_ItemListView;

class Quelm_ListViewAds : public Component {
public:
    static constexpr const char* LIST_VIEW_ADS_KEY = "list_view_ads";
    static constexpr const char* TYPE_APP = "type_app";
    static constexpr const char* APP_NAME_KEY = "app_name";
    static constexpr const char* IMG_LINK_KEY = "img_link";
    static constexpr const char* STORE_LINK_KEY = "store_link";
    // Outside text is bounded: a longer array is cut before the shuffle, a longer text leaves its field empty.
    static constexpr size_t kMaxIcons = 64;
    static constexpr size_t kMaxTextBytes = 2048;

    std::vector<Quelm_ItemListView*> listViewAds;  // row order
    Prefab iconPrefab;                             // scene: carries a Quelm_ItemListView, maybe a Quelm_EffectIcon
    RectTransform* m_RectContentHorizontal = nullptr;  // scene: the icons' parent inside the scroll strip
    HorizontalScroll* scroll = nullptr;            // scene: the strip (may be null)
    std::string JsonData;                          // the catalogue text last built from

    void OnEnable() override;                   // first time: the load step 10 s later
    void OnApplicationPause(bool paused) override;  // a qualifying return: the load step 10 s later

    bool CheckChangeData();  // JsonData differs from the current remote text
    void LoadAdsFromFirebase();
    // Rebuilds the row from JsonData. Unreadable text or no "list_view_ads" array leaves the row as it
    // was; a bad element ends the build, the icons made before it stay. One log line per failure.
    void ParseJsonData();
    void LoadSprite();
    // Every icon moves four places on (wrapping round) and the strip goes back to its start.
    void ResetPositionListViewAds();
    void ShowListAds() {}
    void HideListAds() {}
    void GetInfoAdsFromFirebase() {}

private:
    Routine LoadAfter(float seconds);
    void LoadStep();
    bool enabledOnce_ = false;
};
