// libFuzzer target: any bytes as a fetched remote-configuration document must be refused with a reason or
// read into values that read as bool and integer without a fault, and that the same document built
// again from them reads back unchanged.
#include <cstdint>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/RemoteConfig.h"
#include "platform/sdk/RemoteConfigDocument.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text((const char*)data, size);
    std::map<std::string, std::string> values;
    std::string reason;
    if (!RemoteConfigDocument::Parse(text, values, reason)) {
        if (reason.empty() || !values.empty()) __builtin_trap();
        return 0;
    }
    nlohmann::json params = nlohmann::json::object();
    for (const auto& [k, v] : values) {
        (void)RemoteConfigValue::ReadBool(v);
        (void)RemoteConfigValue::ReadLong(v);
        params[k] = {{"defaultValue", {{"value", v}}}};
    }
    std::string again = nlohmann::json{{"parameters", params}}.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    std::map<std::string, std::string> back;
    if (!RemoteConfigDocument::Parse(again, back, reason) || back != values) __builtin_trap();
    return 0;
}
