#pragma once
// The cross-promotion pop-up: its catalogue, the choice of entries and the pop-up itself. One instance
// survives scene loads; its object is the pop-up's own canvas.
//   The catalogue comes from two remote texts (list_big_ads, list_small_ads). With an empty catalogue, or
//   every entry retired, nothing of it is ever shown.
#include <memory>
#include <string>
#include <vector>

#include "platform/Object.h"
#include "platform/Routine.h"
#include "services/MoreApp.h"

class Image;
class Text;

// One entry slot of the pop-up: the picture, a loading mark until the entry is ready, and the tap.
class AdsItem : public Component {
public:
    GameObject* Loading = nullptr;   // scene: shown while the slot loads
    GameObject* download = nullptr;  // scene: shown once the slot is ready
    Image* AppImage = nullptr;       // scene: the entry's picture
    Text* titleText = nullptr;       // scene: shows AppTitle once ready (may be null)
    std::string AppStoreUrl, imageUrl, AppTitle;
    int32_t numberClick = 1;
    bool isLoaded = false;

    static constexpr const char* LIST_MORE_APP_CLICKED_KEY = "LIST_MORE_APP_CLICKED_KEY";

    void SetInfo(MoreApp::AdsItemType2& entry);
    void ImageClick();
    void Update() override;
    ~AdsItem() override { *alive_ = false; }

private:
    Routine Reveal(int gen, std::string store, std::string title);
    bool isdone = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  // downloads finish after the slot may be gone
    int generation_ = 0;  // a later SetInfo wins over a slower earlier one
};

class Quelm_SmartMoreAppHandler : public Component {
public:
    static inline Quelm_SmartMoreAppHandler* instance = nullptr;
    GameObject* SmartMoreApp = nullptr;  // scene: the pop-up root
    AdsItem* bigAds = nullptr;           // scene
    std::vector<AdsItem*> listSmallAds;  // scene, in order
    MoreApp::AdsInfo adsinfo;
    bool isLoaded = false;  // both catalogue lists held entries after the last load

    static constexpr const char* SMART_HOUSE_ADS = "smart_house_ads";
    static constexpr const char* CATALOGUE = "catalogue";
    static constexpr const char* OVERWRITE = "overwrite";
    static constexpr const char* APP_NAME_KEY = "app_name";
    static constexpr const char* IMG_LINK_KEY = "img_link";
    static constexpr const char* STORE_LINK_KEY = "store_link";
    static constexpr const char* NUMBER_CLICK = "number_click";

    // Outside text is bounded: longer arrays are cut, longer texts make the entry's field empty.
    static constexpr size_t kMaxEntries = 32;
    static constexpr size_t kMaxTextBytes = 2048;

    ~Quelm_SmartMoreAppHandler() override;
    void Awake() override;     // a second instance destroys its own object
    void OnEnable() override;  // first time: reads the catalogue 5 s later unless it is loaded by then

    // Whether some entry's link has not been retired yet.
    bool CheckToShowSmartMoreApp();
    void ShowSmartMoreApp();
    void HideSmartMoreApp();
    void LoadSmartMoreApp();
    void LoadAdsFromFirebase();
    void GetInfoAdsFromFirebase();
    // Replaces list with the entries of json. Empty or unreadable text, or no "smart_house_ads" array,
    // leaves list as it was; a bad entry ends the list before it. One log line per failure.
    static void ParseJsonData(std::vector<MoreApp::AdsItemType2>& list, const std::string& json);
    bool CheckChangeData() { return false; }

private:
    Routine FirstRead();
    bool enabledOnce_ = false;
};
