#pragma once
// The remote-configuration document: {"parameters": {key: {"defaultValue": {"value": "text"}}, ...}}.
//   Other top-level members (conditions, version, groups) and other members of a parameter are allowed
//   and ignored; a parameter whose default says {"useInAppDefault": true} gives no value. A value must be
//   text; a number or true/false is taken as its JSON text. Anything else is the wrong shape and the
//   whole document is refused, so a half-read document never replaces the values.
#include <cstddef>
#include <map>
#include <string>
#include <string_view>

#include "platform/BoundedJson.h"

namespace RemoteConfigDocument {
// Deeper than the format needs (a parameter's conditional values sit at depth 5); refused unread.
constexpr int kMaxDepth = 6;
// The fetch's own size bound; 65536 values is some 300 keys with every member the format knows, many
// times the game's 52, and keeps one read in the low milliseconds.
constexpr BoundedJson::Limits kLimits{1u << 20, kMaxDepth, 65536};

// Fills values and returns true, or returns false with reason set to one line.
bool Parse(std::string_view text, std::map<std::string, std::string>& values, std::string& reason);

// The deepest nesting of objects and arrays, outside strings; stops counting past limit.
int NestingDepth(std::string_view text, int limit);
}  // namespace RemoteConfigDocument
