#pragma once
// Entries of the cross-promotion catalogue (plain value records).
#include <cstdint>
#include <string>
#include <vector>

struct Sprite;

namespace MoreApp {

struct AdsItemType1 {
    std::string storeUrl;
    std::string imageUrl;
    int32_t numberClick = 1;   // taps on the link that retire the entry
    Sprite* sprite = nullptr;  // the downloaded picture, once it arrived
};

struct AdsItemType2 : AdsItemType1 {
    std::string catalogue;   // family key: two entries of one family are not shown together
    bool overwrite = false;  // may be shown although its family is already shown
    std::string title;
    std::string description;
};

struct Smart_more_app {
    std::vector<AdsItemType2> list_big_ad;
    std::vector<AdsItemType2> list_small_ad;
};

struct AdsInfo {
    Smart_more_app smart_more_app;
};

}  // namespace MoreApp
