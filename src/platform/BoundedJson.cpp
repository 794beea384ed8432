/*
 * Bounds the size, nesting and value count of a JSON text before a document is built from it.
 * Parse checks the byte length first, then has Scan count the rest in one pass, and only then runs
 * the library parser. A refusal leaves out null and puts the cause in reason.
 */
#include "platform/BoundedJson.h"

namespace BoundedJson {

// Counts without validating. Past a limit it returns early, so the Shape covers only the text read
// so far. [1,2] counts 3 values; an empty [] counts 2.
Shape Scan(std::string_view text, const Limits& limits) {
    Shape s;
    s.bytes = text.size();
    int depth = 0;
    bool inString = false, escaped = false, any = false;
    for (char c : text) {
        if (inString) {
            // An escaped quote must not end the string, or brackets and commas after it would be
            // counted.
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
            continue;
        }
        switch (c) {
            case '"': inString = true; break;
            case '{':
            case '[':
                if (++depth > s.depth) s.depth = depth;
                if (s.depth > limits.maxDepth) return s;
                // The container is a value; so is each member or element after a comma, and the first.
                s.values += 2;
                break;
            case '}':
            case ']': --depth; break;
            case ',': ++s.values; break;
            case ' ': case '\t': case '\n': case '\r': break;
            default: any = true; break;
        }
        if (s.values > limits.maxValues) return s;
    }
    // A text without brackets or commas, such as 42, counts as one value.
    if (s.values == 0 && (any || !text.empty())) s.values = 1;
    return s;
}

bool Parse(std::string_view text, const Limits& limits, nlohmann::json& out, std::string& reason) {
    out = nullptr;
    if (text.size() > limits.maxBytes) {
        reason = std::to_string(text.size()) + " bytes, more than " + std::to_string(limits.maxBytes);
        return false;
    }
    const Shape s = Scan(text, limits);
    if (s.depth > limits.maxDepth) {
        reason = "nested deeper than " + std::to_string(limits.maxDepth) + " levels";
        return false;
    }
    if (s.values > limits.maxValues) {
        reason = "more than " + std::to_string(limits.maxValues) + " values";
        return false;
    }
    // The final false makes a syntax error yield a discarded value instead of an exception.
    nlohmann::json doc = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded()) {
        reason = "not JSON";
        return false;
    }
    out = std::move(doc);
    return true;
}

// Null becomes an empty string, while arrays and objects give nullopt.
std::optional<std::string> TextOf(const nlohmann::json& v) {
    if (v.is_string()) return v.get<std::string>();
    if (v.is_boolean()) return std::string(v.get<bool>() ? "True" : "False");
    if (v.is_null()) return std::string();
    if (v.is_number()) return v.dump();
    return std::nullopt;
}

}  // namespace BoundedJson
