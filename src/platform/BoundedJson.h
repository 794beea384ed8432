#pragma once
// The one reader of JSON texts from outside (fetched documents, texts inside them, stored files).
//   Limits are checked by a linear scan before anything is parsed, so no text deeper, longer or with more
//   values than its caller allows is ever built into a tree; nlohmann's parser itself keeps its own stack,
//   and every value it returns is shallow enough to copy, dump or destroy without running out of stack.
//   TextOf is the only way a value becomes a text: an array or object where a text belongs is refused.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace BoundedJson {

struct Limits {
    size_t maxBytes;     // the whole text
    int maxDepth;        // nesting of objects and arrays (a scalar text is depth 0, "[]" depth 1)
    size_t maxValues;    // values of every kind, members and elements alike
};

// What Scan saw; counting stops at the first limit passed.
struct Shape {
    size_t bytes = 0;
    int depth = 0;
    size_t values = 0;
};

// The scan alone: the deepest nesting and an upper bound on the count of values, outside strings.
// Stops as soon as one exceeds its limit (the figures then show that limit passed).
Shape Scan(std::string_view text, const Limits& limits);

// Parses text into out when it is within limits and is JSON; otherwise out is null and reason is one
// line (what was passed, or "not JSON"). Never throws.
bool Parse(std::string_view text, const Limits& limits, nlohmann::json& out, std::string& reason);

// The text form of a scalar: strings as they are, numbers as written, booleans "True"/"False", null "".
// An array or object has no text form: nullopt, and nothing of it is walked.
std::optional<std::string> TextOf(const nlohmann::json& v);

}  // namespace BoundedJson
