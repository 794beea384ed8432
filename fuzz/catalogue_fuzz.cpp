// libFuzzer target: any bytes as a cross-promotion catalogue text (list_big_ads, list_small_ads). It is
// read into at most the capped number of entries, each text within its cap, or left as it was.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "services/Quelm_SmartMoreAppHandler.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        Log::SetEcho(false);
        return true;
    }();
    (void)quiet;
    using H = Quelm_SmartMoreAppHandler;
    std::vector<MoreApp::AdsItemType2> list(1);
    list[0].title = "kept";
    H::ParseJsonData(list, std::string((const char*)data, size));
    if (list.size() > H::kMaxEntries) __builtin_trap();
    for (const auto& e : list)
        for (const std::string* t : {&e.title, &e.imageUrl, &e.storeUrl, &e.catalogue})
            if (t->size() > H::kMaxTextBytes) __builtin_trap();
    return 0;
}
