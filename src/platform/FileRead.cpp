/*
 * Reads whole files into strings and turns file addresses into local paths. ReadWholeFile takes
 * whatever stdio can open, while ReadRegularFile works on a descriptor so that it can check the
 * kind and size of the very file it reads. FileAddressPath only decodes text and touches no file.
 * On failure each of the three leaves its output string empty.
 */
#include "platform/FileRead.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>

bool ReadWholeFile(const std::string& path, std::string& out, size_t maxBytes) {
    out.clear();
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    char buf[16384];
    bool ok = true;
    while (out.size() <= maxBytes) {
        size_t want = sizeof buf;
        // Asks for one byte past the cap: with maxBytes 10, a longer file yields 11 bytes and
        // still returns true, so the caller must compare the size. The default of SIZE_MAX - 1
        // keeps this sum from wrapping to 0.
        if (maxBytes + 1 - out.size() < want) want = maxBytes + 1 - out.size();
        size_t n = std::fread(buf, 1, want, f);
        out.append(buf, n);
        // A short read means either the end of the file or an error, and ferror tells them apart.
        if (n < want) {
            ok = !std::ferror(f);
            break;
        }
    }
    std::fclose(f);
    if (!ok) out.clear();
    return ok;
}

FileReadResult ReadRegularFile(const std::string& path, std::string& out, size_t maxBytes, std::string& why) {
    out.clear();
    // Looked at before opening, so a device is never opened at all; checked again on the open file, as
    // the name may have been swapped in between. O_NONBLOCK: opening a FIFO does not wait for a writer.
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) {
        why = std::strerror(errno);
        return FileReadResult::Unreadable;
    }
    if (!S_ISREG(st.st_mode)) {
        why = "not a regular file";
        return FileReadResult::NotRegular;
    }
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        why = std::strerror(errno);
        return FileReadResult::Unreadable;
    }
    FileReadResult result = FileReadResult::Ok;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        why = "not a regular file";
        result = FileReadResult::NotRegular;
    } else if ((uint64_t)st.st_size > maxBytes) {
        why = "larger than " + std::to_string(maxBytes) + " bytes";
        result = FileReadResult::TooLarge;
    } else {
        char buf[16384];
        for (;;) {
            ssize_t n = ::read(fd, buf, sizeof buf);
            // A signal interrupted the read before any data came; this is no failure, so it is
            // tried again.
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                why = std::strerror(errno);
                result = FileReadResult::Unreadable;
                break;
            }
            if (n == 0) break;
            // Checked before appending, so out never holds more than maxBytes.
            if (out.size() + (size_t)n > maxBytes) {  // grew since fstat
                why = "larger than " + std::to_string(maxBytes) + " bytes";
                result = FileReadResult::TooLarge;
                break;
            }
            out.append(buf, (size_t)n);
        }
    }
    ::close(fd);
    if (result != FileReadResult::Ok) out.clear();
    return result;
}

namespace {
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
// prefix must be given in lower case, as only s is lowered.
bool StartsWithNoCase(const std::string& s, const char* prefix) {
    size_t n = std::strlen(prefix);
    if (s.size() < n) return false;
    for (size_t i = 0; i < n; ++i)
        if (std::tolower((unsigned char)s[i]) != prefix[i]) return false;
    return true;
}
}  // namespace

bool FileAddressPath(const std::string& url, std::string& path) {
    path.clear();
    if (!StartsWithNoCase(url, "file://")) return false;
    std::string rest = url.substr(7);
    // Drops the 9 letters of "localhost" and keeps the slash, which begins the absolute path.
    if (StartsWithNoCase(rest, "localhost/")) rest = rest.substr(9);
    if (rest.empty() || rest[0] != '/') return false;  // another host, or no absolute path
    for (size_t i = 0; i < rest.size(); ++i) {
        char c = rest[i];
        // Tested before decoding, so an escaped "%3F" still puts a '?' into the path.
        if (c == '?' || c == '#') break;  // a query or fragment names no part of the path
        if (c != '%') {
            path += c;
            continue;
        }
        // Both digits must lie within the text: "%41" gives 4 * 16 + 1 = 65, 'A', while a trailing
        // "%4" is refused.
        int hi = i + 2 < rest.size() ? HexDigit(rest[i + 1]) : -1;
        int lo = hi >= 0 ? HexDigit(rest[i + 2]) : -1;
        // A decoded NUL would end the path early once it is passed on as a C string.
        if (lo < 0 || (hi == 0 && lo == 0)) {
            path.clear();
            return false;
        }
        path += (char)(hi * 16 + lo);
        i += 2;
    }
    return true;
}
