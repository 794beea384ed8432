/*
 * Turns the document's text into a flat map from key to text, testing the shape from the outside
 * in. Values collect in a local map that replaces the caller's after the last parameter has
 * passed, so the first bad one ends the work with the caller's map untouched.
 */
#include "platform/sdk/RemoteConfigDocument.h"

#include <cstdint>

#include <nlohmann/json.hpp>

#include "platform/BoundedJson.h"

namespace RemoteConfigDocument {

int NestingDepth(std::string_view text, int limit) {
    // The size and value bounds are set so high that depth alone can stop the scan.
    return BoundedJson::Scan(text, BoundedJson::Limits{text.size(), limit, SIZE_MAX}).depth;
}

bool Parse(std::string_view text, std::map<std::string, std::string>& values, std::string& reason) {
    using json = nlohmann::json;
    json doc;
    if (!BoundedJson::Parse(text, kLimits, doc, reason)) return false;
    if (!doc.is_object()) {
        reason = "wrong shape: the document is not an object";
        return false;
    }
    auto params = doc.find("parameters");
    if (params == doc.end() || !params->is_object()) {
        reason = "wrong shape: no \"parameters\" object";
        return false;
    }
    std::map<std::string, std::string> out;
    for (auto it = params->begin(); it != params->end(); ++it) {
        const std::string& key = it.key();
        const json& p = it.value();
        auto def = p.is_object() ? p.find("defaultValue") : p.end();
        if (!p.is_object() || def == p.end() || !def->is_object()) {
            reason = "wrong shape: parameter \"" + key.substr(0, 80) + "\" has no \"defaultValue\" object";
            return false;
        }
        auto inApp = def->find("useInAppDefault");
        // Tested before "value", so such a parameter may lack one. A false flag, or "true" as a
        // text, falls through to the value.
        if (inApp != def->end() && inApp->is_boolean() && inApp->get<bool>()) continue;
        auto v = def->find("value");
        if (v == def->end()) {
            reason = "wrong shape: parameter \"" + key.substr(0, 80) + "\" has no \"value\"";
            return false;
        }
        // A string is taken without its quotes; dump turns 5 into "5" and true into "true". Null,
        // lists and objects are refused.
        if (v->is_string()) out[key] = v->get<std::string>();
        else if (v->is_number() || v->is_boolean()) out[key] = v->dump();
        else {
            reason = "wrong shape: the value of \"" + key.substr(0, 80) + "\" is not a text";
            return false;
        }
    }
    values = std::move(out);
    return true;
}

}  // namespace RemoteConfigDocument
