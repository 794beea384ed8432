#pragma once
// Pictures fetched from the web into sprites (cross-promotion entries and icons). Built on the installed
// web client, so transfers move on in the frame loop and the answer arrives on the main thread.
//   Checks before decoding: http/https only, at most kMaxBytes, a PNG or JPEG signature, and the size
//   the header declares at most kMaxSide on each side. A failure gives no sprite and a one-line reason.
//   Cache: each address is fetched once per run (asks for one in flight share its transfer), and kept on
//   disk in the data folder ("pictures/", at most kCacheBytes and kCacheFiles, least recently used
//   dropped first; every file in the folder counts, and what the cache did not write there goes at the
//   run's first look, leftovers of a write cut short included). A copy younger than kFreshSeconds is used without asking the network; an older one
//   is asked again and still shown when the network fails, so the pictures come back offline.
//   Decoding: the desktop's decoder runs on a worker thread (no frame waits on a picture), the browser's
//   in the page; either answers in a later frame. A picture refused for what it is (too large, not a
//   picture, not decodable) is neither kept nor fetched again before kRetryRefusedSeconds have gone.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/Statics.h"

struct Sprite;

namespace ImageDownload {

constexpr size_t kMaxBytes = 2u << 20;
constexpr int kMaxSide = 1024;
constexpr uint64_t kCacheBytes = 16u << 20;
constexpr size_t kCacheFiles = 256;
constexpr int64_t kFreshSeconds = 24 * 3600;
constexpr int64_t kRetryRefusedSeconds = 24 * 3600;

// done(sprite, "") on success, done(nullptr, reason) otherwise; done may run later or at once. The
// sprite belongs to this run's cache and lives until its reset (ResetStatics) or the end of the process.
void Fetch(const std::string& url, std::function<void(Sprite*, const std::string&)> done);

// Pictures being decoded (the frame loop keeps running frames until their answers are in).
size_t Decoding();

// The checks on the downloaded bytes, without decoding: "" when they may be decoded.
std::string CheckBytes(const std::vector<uint8_t>& bytes);

// The cache folder: by default "pictures" in the host's data folder; "" keeps no disk cache.
std::string CacheDir();
// The file an address is kept in (whether or not it exists); "" without a cache folder.
std::string CachePath(const std::string& url);
// Tests: seconds since the epoch as the cache sees them (null: the system clock), and smaller bounds.
void SetClock(std::function<int64_t()> now);
void SetCacheLimits(uint64_t bytes, size_t files);
// Removes what earlier runs left in the cache folder and keeps it within bounds; once per run (start-up
// calls it; the first fetch does otherwise).
void TidyCache();

struct State {
    static void ResetStatics();
    NUBRA_STATIC_RESET(ResetStatics)
};

}  // namespace ImageDownload
