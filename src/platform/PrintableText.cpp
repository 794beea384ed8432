/*
 * Walks the text once, one UTF-8 sequence at a time, checking each before it is filtered and
 * counted against the byte limit.
 */
#include "platform/PrintableText.h"

std::string PrintableText(std::string_view text, size_t maxBytes) {
    std::string out;
    out.reserve(text.size() < maxBytes ? text.size() : maxBytes);
    const unsigned char* p = (const unsigned char*)text.data();
    const size_t n = text.size();
    for (size_t i = 0; i < n;) {
        unsigned char c = p[i];
        size_t len = c < 0x80 ? 1 : c >= 0xc2 && c < 0xe0 ? 2 : c >= 0xe0 && c < 0xf0 ? 3 : c >= 0xf0 && c <= 0xf4 ? 4 : 0;
        bool ok = len > 0 && i + len <= n;
        for (size_t k = 1; ok && k < len; ++k) ok = (p[i + k] & 0xc0) == 0x80;
        if (ok && len == 3) {
            // The last byte's six bits can stay zero because the refused ranges start and end on
            // multiples of 64: ED A0 80 gives 0xD800, a surrogate, and fails.
            unsigned cp = ((c & 0x0fu) << 12) | ((p[i + 1] & 0x3fu) << 6);
            ok = cp >= 0x800 && (cp < 0xd800 || cp > 0xdfff);
        }
        if (ok && len == 4) {
            unsigned cp = ((c & 0x07u) << 18) | ((p[i + 1] & 0x3fu) << 12);
            ok = cp >= 0x10000 && cp <= 0x10ffff;
        }
        if (!ok) {
            // Skips one byte, not len, so E2 41 loses E2 but keeps the A.
            ++i;
            continue;
        }
        std::string piece;
        if (len == 1) {
            if (c == '\n' || c == '\r' || c == '\t') piece = " ";
            else if (c >= 0x20 && c != 0x7f) piece = std::string(1, (char)c);
        } else if (!(len == 2 && c == 0xc2 && p[i + 1] < 0xa0)) {  // U+0080..U+009F are controls too
            piece.assign((const char*)p + i, len);
        }
        // Ends the loop rather than skipping, so no shorter later character lands after a gap.
        if (out.size() + piece.size() > maxBytes) break;
        out += piece;
        i += len;
    }
    return out;
}
