// libFuzzer target: any bytes as the list-view row text (list_view_ads), built into a row of icons in a
// small scene of its own: at most the capped number of icons, or the row left as it was.
#include <cstdint>
#include <string>

#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/Statics.h"
#include "platform/UI.h"
#include "services/Quelm_ItemListView.h"
#include "services/Quelm_ListViewAds.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        Log::SetEcho(false);
        return true;
    }();
    (void)quiet;
    Quelm_ListViewAds* list = nullptr;
    {
        Scene scene;
        scene.Build([&](Scene& s) {
            GameObject* strip = UI::CreateElement(s, "Strip", nullptr);
            GameObject* content = UI::CreateElement(s, "Content", &strip->transform);
            list = strip->AddComponent<Quelm_ListViewAds>();
            list->m_RectContentHorizontal = content->rect();
            list->iconPrefab = [](Scene& sc) {
                GameObject* go = UI::CreateElement(sc, "Icon", nullptr);
                go->AddComponent<Quelm_ItemListView>();
                return go;
            };
        });
        list->JsonData = std::string((const char*)data, size);
        list->ParseJsonData();
        if (list->listViewAds.size() > Quelm_ListViewAds::kMaxIcons) __builtin_trap();
        for (Quelm_ItemListView* icon : list->listViewAds)
            if (icon->url_store.size() > Quelm_ListViewAds::kMaxTextBytes) __builtin_trap();
    }
    Statics::ResetAll();
    return 0;
}
