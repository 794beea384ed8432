#pragma once
// The cross-promotion pop-up: its catalogue, the choice of entries and the pop-up itself. One instance
// survives scene loads; its object is the pop-up's own canvas.
//   The catalogue is read from remote configuration by a later change; until then it is empty, so there
//   is never an entry to offer.
#include <string>

#include "platform/Object.h"
#include "services/MoreApp.h"

class Quelm_SmartMoreAppHandler : public Component {
public:
    static inline Quelm_SmartMoreAppHandler* instance = nullptr;
    GameObject* SmartMoreApp = nullptr;  // scene: the pop-up root
    MoreApp::AdsInfo adsinfo;
    bool isLoaded = false;  // both catalogue lists held entries after the last load

    static constexpr const char* SMART_HOUSE_ADS = "smart_house_ads";
    static constexpr const char* CATALOGUE = "catalogue";
    static constexpr const char* OVERWRITE = "overwrite";
    static constexpr const char* APP_NAME_KEY = "app_name";
    static constexpr const char* IMG_LINK_KEY = "img_link";
    static constexpr const char* STORE_LINK_KEY = "store_link";
    static constexpr const char* NUMBER_CLICK = "number_click";

    ~Quelm_SmartMoreAppHandler() override;
    void Awake() override;  // a second instance destroys its own object

    // Whether some entry's link has not been retired yet.
    bool CheckToShowSmartMoreApp();
    void ShowSmartMoreApp();
    void HideSmartMoreApp();
    void LoadSmartMoreApp();
    // Reads the catalogue from the remote values (list_big_ads, list_small_ads). The reader comes with
    // the cross-promotion catalogue; until then the catalogue stays empty and this only logs.
    void LoadAdsFromFirebase();
};
