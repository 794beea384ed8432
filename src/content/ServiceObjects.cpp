#include "content/ServiceObjects.h"

#include "content/Art.h"
#include "content/ScreensUI.h"
#include "platform/Scene.h"
#include "platform/Settings.h"
#include "platform/UI.h"
#include "platform/AdNetworks.h"
#include "services/Quelm_AdsManager.h"
#include "services/Quelm_GoogleAdsManager.h"
#include "services/Quelm_SG.h"
#include "services/Quelm_UnityAdsController.h"
#include "services/Tamble_Notifications.h"

namespace {
// The test ads drawn in the game's own look: navy card, green pill, gold badge.
void StyleTestAds() {
    AdStyle& st = AdStyle::Current();
    st.cardSprite = Art::Panel(430, 580, 29, Color::Hex(0x2B3D82), Color::Hex(0x1B2860));
    st.buttonSprite = Art::Panel(280, 75, 37, Color::white(), Color::white());
    st.pictureSprite = Art::Panel(360, 150, 24, Color::white(), Color::white());
    st.button = Color::Hex(0x3CD08E);
    st.closeSprite = Art::GetIcon(Art::Icon::Close);
}

// A strip behind the banner, on a canvas of its own that reaches into the banner's strip.
void BuildBannerFrame(Scene& s, Quelm_SG* sg) {
    GameObject* root = UI::CreateElement(s, "BannerFrameCanvas", &sg->gameObject->transform);
    auto* canvas = root->AddComponent<Canvas>();
    canvas->sortingOrder = 29000;  // above the game, below the ads
    canvas->ignoresBottomInset = true;
    Image* frame = UI::CreateImage(s, "BannerFrame", &root->transform, Art::Pixel(), Art::Theme::BackgroundBottom);
    RectTransform* r = frame->gameObject->rect();
    r->anchorMin = {0, 0};
    r->anchorMax = {1, 0};
    r->pivot = {0.5f, 0.5f};
    const float full = 600;
    r->sizeDelta = {0, full};
    frame->gameObject->SetActive(false);
    sg->bannerFrame = frame->gameObject;
    sg->bannerFrameRect = r;
    sg->frameBannerFullSize = full;
}
// The reminders: one a few days ahead, three every other day, four on Saturdays; the messages of the
// every-other-day ones come from this list until remote configuration brings another.
void BuildNotifications(Scene& s) {
    using Item = NotificationItem;
    auto* n = s.CreateObject("Notifications")->AddComponent<Tamble_Notifications>();
    n->_enableNotify = true;
    n->notifications_data = R"({"notifications": [
        {"title": "Your board is waiting", "content": "Three fresh pieces are ready. Can you clear a square?"},
        {"title": "A quick game?", "content": "A few minutes of Nubra: rows, columns and squares to clear."},
        {"title": "Beat your best", "content": "Your best score is still there to be beaten."}]})";
    Item day;
    day.notificationType = Item::NotificationType::Once;
    day.notificationTimeType = Item::NotificationTimeType::DelayDate;
    Item everyOther;
    everyOther.notificationType = Item::NotificationType::Repeat;
    everyOther.notificationTimeType = Item::NotificationTimeType::DelayDate;
    everyOther.delayDate = 2;
    everyOther.repeatTimes = 3;
    Item weekly;
    weekly.notificationType = Item::NotificationType::Repeat;
    weekly.notificationTimeType = Item::NotificationTimeType::DelayDateInWeek;
    weekly.dateInWeek = 6;
    weekly.repeatTimes = 4;
    n->notifyItems = {day, everyOther, weekly};
}
}  // namespace

Quelm_SG* BuildServiceObjects(Scene& s) {
    StyleTestAds();
    GameObject* ads = s.CreateObject("AdsManager");
    auto* google = ads->AddComponent<Quelm_GoogleAdsManager>();
    google->BannerPosition = AdPosition::Bottom;
    auto* unity = ads->AddComponent<Quelm_UnityAdsController>();
    unity->ANDROID_GAME_ID = Settings::Get("video_ads_game_id");
    auto* manager = ads->AddComponent<Quelm_AdsManager>();
    manager->googleAdsManager = google;
    manager->unityAdsController = unity;
    ScreensUI::BuildMoreAppPopup(s);
    Quelm_SG* sg = s.CreateObject("SG")->AddComponent<Quelm_SG>();
    BuildBannerFrame(s, sg);
    BuildNotifications(s);
    return sg;
}
