/*
 * Fills one icon with its shortened name and downloaded picture and, on a tap, logs the name and
 * link before opening the store; the owner sets the address fields first, since LoadSprite and
 * IconClick return at once while theirs is empty.
 */
#include "services/Quelm_ItemListView.h"

#include "platform/Application.h"
#include "platform/ImageDownload.h"
#include "platform/Log.h"
#include "platform/Object.h"
#include "platform/Tween.h"
#include "platform/UI.h"
#include "services/Quelm_FBController.h"
#include "presentation/RoundedPicture.h"

namespace {
// Names are cut to what fits under an icon, at a character boundary.
std::string Shorten(const std::string& s, size_t maxChars) {
    size_t chars = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        if (((unsigned char)s[i] & 0xC0) == 0x80) continue;
        // At the 13th character, i is that character's first byte, so 12 whole characters remain
        // before the ellipsis. Continuation bytes (10xxxxxx) are skipped above and not counted.
        if (++chars > maxChars) return s.substr(0, i) + "\xE2\x80\xA6";
    }
    return s;
}
}  // namespace

void Quelm_ItemListView::SetName(const std::string& name) {
    app_name = name;
    if (nameText) nameText->text = Shorten(name, 12);
}

void Quelm_ItemListView::IconClick() {
    if (url_store.empty()) return;
    Quelm_FBController::LogEvent("click_list_view_ads", "app_name", app_name);
    Quelm_FBController::LogEvent("click_list_view_ads", "url_store", url_store);
    Application::OpenURL(url_store);
}

void Quelm_ItemListView::LoadSprite() {
    if (url_image.empty()) return;
    std::string url = url_image;
    std::shared_ptr<bool> alive = alive_;
    ImageDownload::Fetch(url, [this, alive, url](Sprite* sprite, const std::string& error) {
        if (!*alive) return;
        if (!sprite) {
            Log::Warn("list-view picture " + url.substr(0, 200) + ": " + error);
            return;
        }
        // The icon may have been given another picture address during the download; the late
        // picture is then dropped.
        if (url != url_image) return;
        RoundPictureCorners(sprite);
        if (app_icon) app_icon->sprite = sprite;
        if (placeholder) placeholder->SetActive(false);
    });
}

void Quelm_ItemListView::EffectIcon() {
    if (!app_icon) return;
    Tween::Fade(app_icon, 0.5f, fadeDuration).SetLoops(-1, LoopType::Yoyo);
}
