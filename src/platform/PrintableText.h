#pragma once
// Outside text made safe to show or print: UTF-8 with its control characters (C0, DEL and the C1 range
// U+0080..U+009F, which a terminal may read as escape sequences) dropped, line breaks and tabs turned
// into spaces, bytes that are not UTF-8 dropped, then cut to at most maxBytes on a character boundary.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

std::string PrintableText(std::string_view text, size_t maxBytes = SIZE_MAX);
