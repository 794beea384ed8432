// Picture downloads: checks on the bytes · the disk cache · decoding off the frame thread · fetching
#include "platform/ImageDownload.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <map>
#include <memory>
#include <system_error>
#ifndef __EMSCRIPTEN__
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#endif

#include "platform/Application.h"
#include "platform/FileRead.h"
#include "platform/Graphics.h"
#include "platform/Http.h"
#include "platform/ImageDecoder.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Services.h"

namespace fs = std::filesystem;

namespace ImageDownload {
namespace {

using Done = std::function<void(Sprite*, const std::string&)>;

// One run's pictures by address (their textures owned here, freed with the cache), and the asks waiting
// on a transfer.
std::unique_ptr<Assets> s_pictures;
std::map<std::string, Sprite*> s_sprites;
std::map<std::string, std::vector<Done>> s_waiting;
std::function<int64_t()> s_now;
uint64_t s_cacheBytes = kCacheBytes;
size_t s_cacheFiles = kCacheFiles;
bool s_tidied = false;  // this run's first look at the cache folder is done
// Addresses whose picture was refused this run, with the reason: not fetched again before the next run.
std::map<std::string, std::string> s_refused;

int64_t Now() {
    if (s_now) return s_now();
    return (int64_t)std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch()).count();
}

bool StartsWith(const std::vector<uint8_t>& b, std::initializer_list<uint8_t> sig) {
    if (b.size() < sig.size()) return false;
    size_t i = 0;
    for (uint8_t c : sig)
        if (b[i++] != c) return false;
    return true;
}

// The caller must have checked that at + 3 lies inside b. The casts come before the shifts because
// a uint8_t would promote to int, where a byte of 128 or more shifted by 24 reaches the sign bit.
uint32_t BigEndian32(const std::vector<uint8_t>& b, size_t at) {
    return (uint32_t)b[at] << 24 | (uint32_t)b[at + 1] << 16 | (uint32_t)b[at + 2] << 8 | (uint32_t)b[at + 3];
}
uint32_t BigEndian16(const std::vector<uint8_t>& b, size_t at) { return (uint32_t)b[at] << 8 | (uint32_t)b[at + 1]; }

bool IsWebAddress(const std::string& url) {
    return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
}

std::string SizeRefused(uint32_t w, uint32_t h) {
    return "picture of " + std::to_string(w) + "x" + std::to_string(h) + " pixels refused (at most 1024x1024)";
}

// The frame header of a JPEG: walks the marker segments up to the first start-of-frame.
std::string CheckJpeg(const std::vector<uint8_t>& b) {
    size_t i = 2;
    while (i + 4 <= b.size()) {
        if (b[i] != 0xFF) return "damaged JPEG header";
        uint8_t m = b[i + 1];
        if (m == 0xFF) {  // fill byte
            ++i;
            continue;
        }
        if (m == 0x01 || (m >= 0xD0 && m <= 0xD7)) {  // markers without a length
            i += 2;
            continue;
        }
        if (m == 0xDA || m == 0xD9) return "JPEG without a frame header";
        uint32_t len = BigEndian16(b, i + 2);
        if (len < 2) return "damaged JPEG header";
        // C0 to CF are start-of-frame markers except C4 (Huffman tables), C8 (reserved) and CC
        // (arithmetic coding conditioning), whose segments hold no picture size.
        bool frame = m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
        if (frame) {
            if (i + 9 > b.size()) return "JPEG header cut short";
            // Marker (2 bytes), length (2) and precision (1) come before the size, height first.
            // With 00 64 at i + 5 and 00 C8 at i + 7 the picture is 200 wide and 100 high.
            uint32_t h = BigEndian16(b, i + 5), w = BigEndian16(b, i + 7);
            if (w == 0 || h == 0 || w > (uint32_t)kMaxSide || h > (uint32_t)kMaxSide) return SizeRefused(w, h);
            return "";
        }
        // The length counts its own two bytes but not the marker's: a segment at 2 with length 16
        // puts the next marker at 20. A length running past the data ends the loop and is reported
        // as cut short.
        i += 2 + len;
    }
    return "JPEG header cut short";
}

// ---- The disk cache
// A file holds "NUBRAPIC1\n", the fetch time, "\n", the address, "\n", then the picture's bytes; the
// address is checked on reading, so two addresses of one name never show each other's picture.
constexpr char kMagic[] = "NUBRAPIC1\n";

// Bytes are taken as unsigned so that the result does not depend on whether char is signed.
// CachePath turns the value into a file name, so changing either constant makes the copies already
// on disk unfindable.
uint64_t Fnv1a(const std::string& s) {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : s) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

struct Cached {
    bool found = false;
    int64_t fetched = 0;
    std::vector<uint8_t> bytes;
};

// A file that is unreadable, too large, without the magic line, kept for another address or
// without a numeric time counts as a miss: found stays false.
Cached ReadCache(const std::string& url) {
    Cached c;
    std::string path = CachePath(url);
    if (path.empty()) return c;
    std::string data;
    if (!ReadWholeFile(path, data, kMaxBytes + 4096) || data.size() > kMaxBytes + 4096) return c;
    // The magic line is 10 bytes without its terminator. With a ten-digit time after it, timeEnd
    // is 20 and the address starts at 21.
    size_t magic = sizeof kMagic - 1;
    size_t timeEnd = data.find('\n', magic);
    size_t urlEnd = timeEnd == std::string::npos ? std::string::npos : data.find('\n', timeEnd + 1);
    if (data.compare(0, magic, kMagic) != 0 || urlEnd == std::string::npos ||
        data.compare(timeEnd + 1, urlEnd - timeEnd - 1, url) != 0)
        return c;
    try {
        c.fetched = std::stoll(data.substr(magic, timeEnd - magic));
    } catch (...) {
        return c;
    }
    c.bytes.assign(data.begin() + (long)urlEnd + 1, data.end());
    c.found = true;
    std::error_code ec;
    // DropOldest orders files by this time. Freshness goes by the fetch time inside the file, so
    // reading a copy does not make it younger.
    fs::last_write_time(path, fs::file_time_type::clock::now(), ec);  // recently used
    return c;
}

// A name the cache writes: 16 hex digits and ".pic" (a copy) or ".bad" (a refusal remembered).
bool IsCacheName(const std::string& name) {
    if (name.size() != 20 || (name.compare(16, 4, ".pic") != 0 && name.compare(16, 4, ".bad") != 0)) return false;
    for (size_t i = 0; i < 16; ++i)
        if (!std::isxdigit((unsigned char)name[i]) || std::isupper((unsigned char)name[i])) return false;
    return true;
}

// Keeps the folder to what the cache wrote, within its bounds. Anything else in it is a leftover (a
// write cut short leaves "*.pic.tmp-*") or not ours, and goes; then the least recently used copies go
// until the files left, every one counted, fit the bounds.
void KeepWithinBounds(const std::string& dir) {
    struct Entry { fs::path path; fs::file_time_type used; uint64_t size; };
    std::vector<Entry> entries;
    uint64_t total = 0;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code e2;
        const fs::path p = it->path();
        if (!IsCacheName(p.filename().string()) || !it->is_regular_file(e2) || it->is_symlink(e2)) {
            if (fs::remove_all(p, e2) == 0 || e2) Log::Warn("picture cache: cannot remove " + p.string());
            continue;
        }
        Entry e{p, it->last_write_time(e2), (uint64_t)it->file_size(e2)};
        if (e2) continue;
        total += e.size;
        entries.push_back(e);
    }
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.used < b.used; });
    size_t count = entries.size();
    for (const Entry& e : entries) {
        if (total <= s_cacheBytes && count <= s_cacheFiles) break;
        if (fs::remove(e.path, ec)) {
            total -= e.size;
            --count;
        }
    }
}

// Once per run, before the cache is first read: what an earlier run left behind goes.
void TidyOnce() {
    if (s_tidied) return;
    s_tidied = true;
    std::string dir = CacheDir();
    if (!dir.empty()) KeepWithinBounds(dir);
}

// Where a refusal of the address is remembered; "" without a cache folder.
std::string RefusalPath(const std::string& url) {
    std::string p = CachePath(url);
    return p.empty() ? "" : p.substr(0, p.size() - 4) + ".bad";
}

void WriteCache(const std::string& url, const std::vector<uint8_t>& bytes) {
    std::string path = CachePath(url);
    if (path.empty()) return;
    std::error_code ec;
    fs::create_directories(fs::path(path).parent_path(), ec);
    std::string text = std::string(kMagic) + std::to_string(Now()) + "\n" + url + "\n";
    text.append(bytes.begin(), bytes.end());
    std::string err;
    if (!Prefs::WriteFileAtomic(path, text, err)) {
        Log::Warn("picture cache: writing " + path + " failed (" + err + ")");
        return;
    }
    KeepWithinBounds(fs::path(path).parent_path().string());
    std::error_code ec2;
    fs::remove(RefusalPath(url), ec2);  // the address has a picture again
}

// ---- Refusals remembered
// A picture refused for what it is (too large, not a picture, not decodable) is not fetched again by
// every start: "<name>.bad" beside where its copy would be keeps "NUBRABAD1\n", the time, "\n", the
// address, "\n" and the reason, and the address is asked again only once kRetryRefusedSeconds have gone.
// A refusal of the network (no route, a status, a time-out) is not remembered: it may pass.
constexpr char kBadMagic[] = "NUBRABAD1\n";

// "" when the address has no refusal younger than kRetryRefusedSeconds; else its reason.
std::string RemembersRefusal(const std::string& url) {
    auto known = s_refused.find(url);
    if (known != s_refused.end()) return known->second;
    std::string path = RefusalPath(url), data;
    if (path.empty() || !ReadWholeFile(path, data, 4096) || data.size() > 4096) return "";
    size_t magic = sizeof kBadMagic - 1;
    size_t timeEnd = data.find('\n', magic);
    size_t urlEnd = timeEnd == std::string::npos ? std::string::npos : data.find('\n', timeEnd + 1);
    if (data.compare(0, magic, kBadMagic) != 0 || urlEnd == std::string::npos ||
        data.compare(timeEnd + 1, urlEnd - timeEnd - 1, url) != 0)
        return "";
    int64_t at = 0;
    try {
        at = std::stoll(data.substr(magic, timeEnd - magic));
    } catch (...) {
        return "";
    }
    int64_t age = Now() - at;
    if (age < 0 || age >= kRetryRefusedSeconds) return "";
    std::string why = data.substr(urlEnd + 1);
    return why.empty() ? "refused" : why;
}

void RememberRefusal(const std::string& url, const std::string& why) {
    s_refused[url] = why;
    std::string path = RefusalPath(url);
    if (path.empty()) return;
    std::error_code ec;
    fs::create_directories(fs::path(path).parent_path(), ec);
    std::string text = std::string(kBadMagic) + std::to_string(Now()) + "\n" + url + "\n" + why.substr(0, 300);
    std::string err;
    if (!Prefs::WriteFileAtomic(path, text, err)) {
        Log::Warn("picture cache: writing " + path + " failed (" + err + ")");
        return;
    }
    KeepWithinBounds(fs::path(path).parent_path().string());
}

// ---- Decoding off the frame thread
// The desktop's decoders answer at once but may take a while on a large picture: one worker thread of
// ours runs them, so no frame waits on a picture, and the answer comes back through the main-thread
// queue like every other outside completion. Only the bytes go to the worker and only pixels come back;
// everything else stays on the main thread.
uint64_t s_run = 1;       // a reset starts another run: answers for an earlier one are dropped
uint64_t s_nextJob = 1;
std::map<uint64_t, std::function<void(bool, Texture&, const std::string&)>> s_decodes;

#ifndef __EMSCRIPTEN__
class DecodeWorker {
public:
    static DecodeWorker& Get() {
        static DecodeWorker w;  // joined at exit, after the job at hand (bounded: one picture)
        return w;
    }
    // False when no thread could be started: the caller runs the job itself.
    bool Run(std::function<void()>& job) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!thread_.joinable()) {
            try {
                thread_ = std::thread([this] { Loop(); });
            } catch (const std::exception& e) {
                Log::Warn(std::string("pictures: no decoding thread (") + e.what() + "); decoded on the frame thread");
                return false;
            }
        }
        jobs_.push_back(std::move(job));
        wake_.notify_one();
        return true;
    }
    ~DecodeWorker() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
            jobs_.clear();
        }
        wake_.notify_one();
        if (thread_.joinable()) thread_.join();
    }

private:
    void Loop() {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
            if (stop_) return;
            std::function<void()> job = std::move(jobs_.front());
            jobs_.pop_front();
            lock.unlock();
            job();
            lock.lock();
        }
    }
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    std::thread thread_;
    bool stop_ = false;
};
#endif

// Decodes with the backend's decoder that answers at once, on the worker (inline where there are no
// threads); done(ok, texture, error) runs on the main thread in a later frame's queue.
void DecodeOffFrame(const std::vector<uint8_t>& bytes, std::function<void(bool, Texture&, const std::string&)> done) {
    const uint64_t id = s_nextJob++, run = s_run;
    s_decodes[id] = std::move(done);
    auto job = [id, run, fn = ImageDecoder::Sync(), in = std::make_shared<const std::vector<uint8_t>>(bytes)] {
        auto texture = std::make_shared<Texture>();
        auto error = std::make_shared<std::string>();
        bool ok = fn(*in, *texture, *error);
        MainThread::Post([id, run, ok, texture, error] {
            if (run != s_run) return;
            auto it = s_decodes.find(id);
            if (it == s_decodes.end()) return;
            auto then = std::move(it->second);
            s_decodes.erase(it);
            then(ok, *texture, *error);
        });
    };
#ifdef __EMSCRIPTEN__
    job();
#else
    std::function<void()> f = std::move(job);
    if (!DecodeWorker::Get().Run(f)) f();
#endif
}


// ---- Fetching
using Then = std::function<void(Sprite*, const std::string&)>;

Sprite* ToSprite(const std::string& url, Texture& decoded, std::string& why) {
    // CheckBytes saw only the size the header declares; this tests the size the decoder reports.
    if (decoded.width <= 0 || decoded.height <= 0 || decoded.width > kMaxSide || decoded.height > kMaxSide) {
        why = "decoded picture has a refused size";
        return nullptr;
    }
    if (!s_pictures) s_pictures = std::make_unique<Assets>();
    Texture* t = s_pictures->NewTexture(decoded.width, decoded.height, url.substr(0, 120));
    t->pixels = std::move(decoded.pixels);
    t->Apply();
    return s_pictures->NewSprite(t, 100);
}

// Bytes into a sprite, or the reason they are refused: then(sprite, "") or then(nullptr, why).
void DecodeThen(const std::string& url, const std::vector<uint8_t>& bytes, Then then) {
    std::string why = CheckBytes(bytes);
    if (!why.empty()) {
        then(nullptr, why);
        return;
    }
    if (!ImageDecoder::HasSync() && ImageDecoder::Async()) {
        ImageDecoder::Async()(bytes, [url, then](bool ok, Texture& decoded, const std::string& error) {
            std::string why = "picture could not be decoded: " + error;
            Sprite* s = ok ? ToSprite(url, decoded, why) : nullptr;
            then(s, s ? "" : why);
        });
        return;
    }
    if (!ImageDecoder::HasSync()) {
        then(nullptr, "picture could not be decoded: no image decoder in this build");
        return;
    }
    DecodeOffFrame(bytes, [url, then](bool ok, Texture& decoded, const std::string& error) {
        std::string why = "picture could not be decoded: " + error;
        Sprite* s = ok ? ToSprite(url, decoded, why) : nullptr;
        then(s, s ? "" : why);
    });
}

void Finish(const std::string& url, Sprite* sprite, const std::string& why) {
    if (sprite) s_sprites[url] = sprite;
    auto it = s_waiting.find(url);
    if (it == s_waiting.end()) return;
    // The list leaves the map before anyone is called, because a callback may call Fetch and
    // change s_waiting. The sprite is already stored by then, so a Fetch of the same address is
    // answered at once.
    std::vector<Done> waiting = std::move(it->second);
    s_waiting.erase(it);
    for (auto& done : waiting) done(sprite, why);
}

// The network failed (why): an old copy is better than none.
void Fallback(const std::string& url, const Cached& old, const std::string& why) {
    if (!old.found) {
        Finish(url, nullptr, why);
        return;
    }
    DecodeThen(url, old.bytes, [url, why](Sprite* s, const std::string&) {
        if (s) Log::Info("picture " + url.substr(0, 200) + ": " + why + "; the copy kept from an earlier run is shown");
        // When the old copy fails to decode as well, the askers get the network's reason, not the
        // decoder's.
        Finish(url, s, s ? "" : why);
    });
}

// What the address gave is not a picture we show (why): remembered, so it is not fetched again at every
// start. A copy kept from an earlier run is still shown, and kept as fresh, so the address is asked
// again when that copy would be.
void Refused(const std::string& url, const Cached& old, const std::string& why) {
    Log::Warn("picture " + url.substr(0, 200) + " refused: " + why);
    if (!ImageDecoder::HasSync() && !ImageDecoder::Async()) {  // the build's fault, not the picture's
        Fallback(url, old, why);
        return;
    }
    if (!old.found) {
        RememberRefusal(url, why);
        Finish(url, nullptr, why);
        return;
    }
    DecodeThen(url, old.bytes, [url, why, bytes = old.bytes](Sprite* s, const std::string&) {
        if (s) {
            Log::Info("picture " + url.substr(0, 200) + ": the copy kept from an earlier run is shown");
            WriteCache(url, bytes);
        } else {
            RememberRefusal(url, why);
        }
        Finish(url, s, s ? "" : why);
    });
}

void FromNetwork(const std::string& url, Cached old) {
    HttpClient* http = Services::http();
    if (!http || !http->Available()) {
        Fallback(url, old, "no web client for pictures");
        return;
    }
    HttpRequest req;
    req.url = url;
    req.connectTimeoutMs = 5000;
    req.totalTimeoutMs = 15000;
    req.maxBodyBytes = kMaxBytes;
    http->Start(std::move(req), [url, old = std::move(old)](const HttpResponse& r) {
        if (r.error == HttpResponse::Error::TooLarge) {
            Refused(url, old, "picture larger than 2 MiB");
            return;
        }
        if (!r.ok()) {
            Fallback(url, old, r.reason.empty() ? "download failed" : r.reason);
            return;
        }
        auto bytes = std::make_shared<std::vector<uint8_t>>(r.body.begin(), r.body.end());
        DecodeThen(url, *bytes, [url, old, bytes](Sprite* s, const std::string& why) {
            if (!s) {
                Refused(url, old, why);
                return;
            }
            WriteCache(url, *bytes);
            Finish(url, s, "");
        });
    });
}

}  // namespace

std::string CheckBytes(const std::vector<uint8_t>& bytes) {
    if (bytes.size() > kMaxBytes) return "picture larger than 2 MiB";
    if (StartsWith(bytes, {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A})) {
        // The header chunk comes first: length, "IHDR", width, height.
        if (bytes.size() < 24) return "PNG header cut short";
        // Eight signature bytes, four of chunk length and four of chunk name put the width at
        // offset 16 and the height at 20, hence the 24 bytes required above.
        uint32_t w = BigEndian32(bytes, 16), h = BigEndian32(bytes, 20);
        if (w == 0 || h == 0 || w > (uint32_t)kMaxSide || h > (uint32_t)kMaxSide) return SizeRefused(w, h);
        return "";
    }
    if (StartsWith(bytes, {0xFF, 0xD8, 0xFF})) return CheckJpeg(bytes);
    return "not a PNG or JPEG picture";
}

std::string CacheDir() {
#ifdef __EMSCRIPTEN__
    return "";  // the browser keeps its own cache of what it fetched
#else
    const std::string& data = Application::persistentDataPath();
    return data.empty() ? "" : (fs::path(data) / "pictures").string();
#endif
}

// An empty result switches the disk cache off: ReadCache then misses and WriteCache returns. The
// name is 16 hex digits and ".pic", 20 characters, so it fits the buffer.
std::string CachePath(const std::string& url) {
    std::string dir = CacheDir();
    if (dir.empty()) return "";
    char name[32];
    std::snprintf(name, sizeof name, "%016llx.pic", (unsigned long long)Fnv1a(url));
    return (fs::path(dir) / name).string();
}

void SetClock(std::function<int64_t()> now) { s_now = std::move(now); }
void SetCacheLimits(uint64_t bytes, size_t files) {
    s_cacheBytes = bytes;
    s_cacheFiles = files;
}

void State::ResetStatics() {
    s_sprites.clear();
    s_pictures.reset();
    s_waiting.clear();
    s_now = nullptr;
    s_cacheBytes = kCacheBytes;
    s_cacheFiles = kCacheFiles;
    s_tidied = false;
    s_refused.clear();
    s_decodes.clear();
    ++s_run;
}

size_t Decoding() { return s_decodes.size(); }

void TidyCache() { TidyOnce(); }

void Fetch(const std::string& url, Done done) {
    if (!IsWebAddress(url)) {
        done(nullptr, "picture address is not http or https");
        return;
    }
    auto known = s_sprites.find(url);
    if (known != s_sprites.end()) {
        done(known->second, "");
        return;
    }
    auto& waiting = s_waiting[url];
    waiting.push_back(std::move(done));
    if (waiting.size() > 1) return;  // its transfer is on the way
    TidyOnce();
    std::string refused = RemembersRefusal(url);
    if (!refused.empty()) {
        Finish(url, nullptr, refused + " (not asked again before a day has gone)");
        return;
    }

    Cached cached = ReadCache(url);
    if (cached.found && Now() - cached.fetched < kFreshSeconds) {
        DecodeThen(url, cached.bytes, [url](Sprite* s, const std::string& why) {
            if (s) {
                Finish(url, s, "");
                return;
            }
            Log::Warn("picture cache: the copy of " + url.substr(0, 200) + " is unusable (" + why + "); fetched again");
            FromNetwork(url, Cached{});
        });
        return;
    }
    FromNetwork(url, std::move(cached));
}

}  // namespace ImageDownload
