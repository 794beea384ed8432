#pragma once
// The settings that ship with the game: one small JSON object of addresses and ids, settings.json among
// the game's own files (GameFiles).
//   Every key has a built-in value in Settings.cpp, so a missing or damaged file still runs the game; a
//   value in the file replaces the built-in one. Adding a setting: one row in the table in Settings.cpp
//   and one entry in data/settings.json.
//   Keys: remote_config_url, analytics_endpoint, social_app_id, admob_app_id, admob_banner_ad_id,
//   admob_adt_banner_ad_id, admob_intertitial_ad_id, url_privacy_policy, store_details_url, ads_mode,
//   video_ads_game_id, remote_config_origins.
#include <string>
#include <vector>

class Settings {
public:
    // Reads path (a JSON object of text values). A missing file, one that is not an object or a value
    // that is not text gets one log line; the keys it could not give keep their built-in values.
    static bool Load(const std::string& path);
    // settings.json among the game's files. Returns the path read, or "" (built-in values).
    static std::string LoadShipped();
    static std::string Get(const std::string& key);  // built-in value when the file did not name it
    static void Set(const std::string& key, const std::string& value);  // command-line overrides, tests
    static std::vector<std::string> Keys();          // every key with a built-in value, in table order
    static const std::string& LoadedPath() { return s_path; }
    static void Reset();                              // built-in values only (a fresh process, for tests)

private:
    static inline std::string s_path;
};
