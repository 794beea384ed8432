#pragma once
// The analytics events a run wrote to its data directory, read back for tests.
//   Events(dir): every event of analytics.1.jsonl then analytics.jsonl, oldest first.
//   Brief(dir): one text per event, "event NAME" or "event NAME PARAM=VALUE" (doubles with six decimals).
//   Each reader first writes what the current frame logged, as the end of the frame would.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace AnalyticsLines {
std::vector<nlohmann::json> Events(const std::string& dir);
std::vector<std::string> Brief(const std::string& dir);
bool Contains(const std::string& dir, const std::string& brief);  // some event's brief equals brief
bool ContainsPrefix(const std::string& dir, const std::string& start);
int Count(const std::string& dir, const std::string& brief);
}  // namespace AnalyticsLines
