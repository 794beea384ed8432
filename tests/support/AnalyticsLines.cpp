/*
 * Reads the analytics log files back from disk and flattens each event to one line of text. Events
 * does the parsing, Brief formats its result, and the yes-or-no and counting queries scan Brief's
 * list. Nothing is cached, so each query rereads both files.
 */
#include "support/AnalyticsLines.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/Services.h"

namespace AnalyticsLines {

std::vector<nlohmann::json> Events(const std::string& dir) {
    Services::EndFrame();
    std::vector<nlohmann::json> out;
    for (const char* name : {"analytics.1.jsonl", "analytics.jsonl"}) {
        std::ifstream in(std::filesystem::path(dir) / name);
        std::string line;
        while (std::getline(in, line)) {
            // With exceptions off, a malformed line comes back as discarded and is skipped. A file
            // that cannot be opened just yields no lines.
            auto j = nlohmann::json::parse(line, nullptr, false);
            if (!j.is_discarded()) out.push_back(std::move(j));
        }
    }
    return out;
}

std::vector<std::string> Brief(const std::string& dir) {
    std::vector<std::string> out;
    for (const auto& e : Events(dir)) {
        std::string s = "event " + e.value("name", std::string());
        for (auto it = e["params"].begin(); it != e["params"].end(); ++it) {
            const auto& typed = it.value();
            std::string v;
            // The value sits under a key naming its type: {"level":{"int":3}} adds " level=3".
            // With none of the three keys the text ends at "level=".
            if (typed.contains("string")) v = typed["string"].get<std::string>();
            else if (typed.contains("int")) v = std::to_string(typed["int"].get<int64_t>());
            else if (typed.contains("double")) {
                char buf[64];
                std::snprintf(buf, sizeof buf, "%.6f", typed["double"].get<double>());
                v = buf;
            }
            s += " " + it.key() + "=" + v;
        }
        out.push_back(s);
    }
    return out;
}

bool Contains(const std::string& dir, const std::string& brief) { return Count(dir, brief) > 0; }

bool ContainsPrefix(const std::string& dir, const std::string& start) {
    for (const auto& b : Brief(dir))
        if (b.rfind(start, 0) == 0) return true;
    return false;
}

int Count(const std::string& dir, const std::string& brief) {
    int n = 0;
    // The whole brief must match, so every parameter has to be given.
    for (const auto& b : Brief(dir)) n += b == brief;
    return n;
}

}  // namespace AnalyticsLines
