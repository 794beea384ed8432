#include "platform/Settings.h"

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>

#include "platform/BoundedJson.h"
#include "platform/FileRead.h"
#include "platform/GameFiles.h"
#include "platform/Log.h"

namespace {
struct Row {
    const char* key;
    const char* builtIn;
};
// Built-in values: what the game uses without a settings file. The ids are our own test units.
const Row kTable[] = {
    {"remote_config_url", ""},  // empty: no remote configuration, the offered defaults apply
    {"analytics_endpoint", ""},  // empty: events are kept in the local file only
    {"social_app_id", "nubra"},
    {"admob_app_id", "nubra-test-app"},
    {"admob_banner_ad_id", "nubra-test-banner"},
    {"admob_adt_banner_ad_id", "nubra-test-banner"},
    {"admob_intertitial_ad_id", "nubra-test-interstitial"},
    {"url_privacy_policy", ""},  // empty: the privacy page shipped with the game
    {"store_details_url", ""},   // empty: no store page; the rating control is hidden
    {"ads_mode", "off"},  // our ad networks' fill: off (no ads), test, fail, slow; --ads for one run
    {"video_ads_game_id", "nubra-video-test"},
    // Origins besides the page's own that a link's ?config= may be fetched from, separated by spaces.
    {"remote_config_origins", ""},
};

constexpr size_t kMaxFileBytes = 64 * 1024;  // a settings file is a few lines

std::map<std::string, std::string>& Values() {
    static std::map<std::string, std::string> v;
    return v;
}
}  // namespace

bool Settings::Load(const std::string& path) {
    std::string text;
    if (!ReadWholeFile(path, text, kMaxFileBytes)) {
        Log::Warn("settings: cannot read " + path + "; built-in settings apply");
        return false;
    }
    if (text.size() > kMaxFileBytes) {
        Log::Warn("settings: " + path + " is larger than 64 KiB; built-in settings apply");
        return false;
    }
    nlohmann::json j;
    std::string why;
    if (!BoundedJson::Parse(text, BoundedJson::Limits{kMaxFileBytes, 2, 4096}, j, why) || !j.is_object()) {
        Log::Warn("settings: " + path + " is not a JSON object; built-in settings apply");
        return false;
    }
    s_path = path;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const auto& v = it.value();
        if (v.is_string()) Values()[it.key()] = v.get<std::string>();
        else if (v.is_number() || v.is_boolean()) Values()[it.key()] = v.dump();
        else Log::Warn("settings: \"" + it.key() + "\" in " + path + " is not a text; its built-in value applies");
    }
    return true;
}

std::string Settings::LoadShipped() {
    std::string path = GameFiles::Path("settings.json");
    std::error_code ec;
    if (path.empty() || !std::filesystem::is_regular_file(path, ec)) {
        Log::Info("settings: no settings.json among the game's files; built-in settings apply");
        return "";
    }
    return Load(path) ? path : "";
}

std::string Settings::Get(const std::string& key) {
    auto it = Values().find(key);
    if (it != Values().end()) return it->second;
    for (const Row& r : kTable)
        if (key == r.key) return r.builtIn;
    return "";
}

void Settings::Set(const std::string& key, const std::string& value) { Values()[key] = value; }

std::vector<std::string> Settings::Keys() {
    std::vector<std::string> keys;
    for (const Row& r : kTable) keys.push_back(r.key);
    for (const auto& [k, v] : Values()) {
        bool known = false;
        for (const Row& r : kTable) known = known || k == r.key;
        if (!known) keys.push_back(k);
    }
    return keys;
}

void Settings::Reset() {
    Values().clear();
    s_path.clear();
}
