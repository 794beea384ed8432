// libFuzzer target: any bytes as the reminder-message text of the remote document. It is read into a
// list or left as it was, without a fault and without walking past the reader's caps; every message
// kept is made of texts.
#include <cstdint>
#include <string>
#include <vector>

#include "services/Tamble_Notifications.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<NotifyItemInfo> list{{"kept", "as it was"}};
    Tamble_Notifications::ParseJsonData(list, std::string((const char*)data, size));
    if (size == 0 && (list.size() != 1 || list[0].title != "kept")) __builtin_trap();
    for (const NotifyItemInfo& m : list)
        if (m.title.size() + m.content.size() > size + 9) __builtin_trap();  // nothing longer than what came in
    return 0;
}
