// libFuzzer target: any bytes as the reminder-message text of the remote document. It is read into a
// list or left as it was, without a fault and without walking past the reader's caps; every message
// kept is made of texts.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "services/Tamble_Notifications.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        Log::SetEcho(false);
        return true;
    }();
    (void)quiet;
    std::vector<NotifyItemInfo> list;
    Tamble_Notifications::ParseJsonData(list, std::string((const char*)data, size));
    size_t bytes = 0;
    for (const NotifyItemInfo& m : list) bytes += m.title.size() + m.content.size();
    if (bytes > size) __builtin_trap();  // nothing made up, nothing dumped into text
    return 0;
}
