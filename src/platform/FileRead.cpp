/*
 * Reads in 16 KB chunks until a short read or the cap.
 */
#include "platform/FileRead.h"

#include <cstdio>

bool ReadWholeFile(const std::string& path, std::string& out, size_t maxBytes) {
    out.clear();
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    char buf[16384];
    bool ok = true;
    while (out.size() <= maxBytes) {
        size_t want = sizeof buf;
        // With maxBytes 10 at most 11 bytes are requested; a size of 11 tells the caller the file
        // is too long.
        if (maxBytes + 1 - out.size() < want) want = maxBytes + 1 - out.size();
        size_t n = std::fread(buf, 1, want, f);
        out.append(buf, n);
        if (n < want) {
            ok = !std::ferror(f);
            break;
        }
    }
    std::fclose(f);
    if (!ok) out.clear();
    return ok;
}
