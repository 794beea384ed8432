#pragma once
// The one reader of decimal integers from outside text (stored values, saved games, the command line).
#include <charconv>
#include <optional>
#include <string_view>
#include <system_error>
#include <type_traits>

// The whole text as a decimal integer of type T: "42" and "-7" read; "", " 1", "+1", "1x", "0x1f" and
// anything outside T's range do not. Integers only: the web build's C++ library has no floating-point
// from_chars.
template <class T> std::optional<T> ParseNumber(std::string_view text) {
    static_assert(std::is_integral_v<T> && !std::is_same_v<T, bool>, "ParseNumber reads integers only");
    if (text.empty()) return std::nullopt;
    T value{};
    const char* end = text.data() + text.size();
    auto [stop, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || stop != end) return std::nullopt;
    return value;
}
