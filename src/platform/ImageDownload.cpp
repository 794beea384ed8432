#include "platform/ImageDownload.h"

#include "platform/Graphics.h"
#include "platform/Http.h"
#include "platform/ImageDecoder.h"
#include "platform/Services.h"

namespace ImageDownload {
namespace {

bool StartsWith(const std::vector<uint8_t>& b, std::initializer_list<uint8_t> sig) {
    if (b.size() < sig.size()) return false;
    size_t i = 0;
    for (uint8_t c : sig)
        if (b[i++] != c) return false;
    return true;
}

uint32_t BigEndian32(const std::vector<uint8_t>& b, size_t at) {
    return (uint32_t)b[at] << 24 | (uint32_t)b[at + 1] << 16 | (uint32_t)b[at + 2] << 8 | (uint32_t)b[at + 3];
}

bool IsWebAddress(const std::string& url) {
    return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
}

}  // namespace

std::string CheckBytes(const std::vector<uint8_t>& bytes) {
    if (bytes.size() > kMaxBytes) return "picture larger than 2 MiB";
    if (StartsWith(bytes, {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A})) {
        // The header chunk comes first: length, "IHDR", width, height.
        if (bytes.size() < 24) return "PNG header cut short";
        uint32_t w = BigEndian32(bytes, 16), h = BigEndian32(bytes, 20);
        if (w == 0 || h == 0 || w > (uint32_t)kMaxSide || h > (uint32_t)kMaxSide)
            return "picture of " + std::to_string(w) + "x" + std::to_string(h) + " pixels refused (at most 1024x1024)";
        return "";
    }
    if (StartsWith(bytes, {0xFF, 0xD8, 0xFF})) return "";
    return "not a PNG or JPEG picture";
}

void Fetch(const std::string& url, std::function<void(Sprite*, const std::string&)> done) {
    if (!IsWebAddress(url)) {
        done(nullptr, "picture address is not http or https");
        return;
    }
    HttpClient* http = Services::http();
    if (!http || !http->Available()) {
        done(nullptr, "no web client for pictures");
        return;
    }
    HttpRequest req;
    req.url = url;
    req.connectTimeoutMs = 5000;
    req.totalTimeoutMs = 15000;
    req.maxBodyBytes = kMaxBytes;
    http->Start(std::move(req), [url, done = std::move(done)](const HttpResponse& r) {
        if (!r.ok()) {
            done(nullptr, r.reason.empty() ? "download failed" : r.reason);
            return;
        }
        std::vector<uint8_t> bytes(r.body.begin(), r.body.end());
        std::string why = CheckBytes(bytes);
        if (!why.empty()) {
            done(nullptr, why);
            return;
        }
        Texture decoded;
        std::string error;
        if (!ImageDecoder::Decode(bytes, decoded, error)) {
            done(nullptr, "picture could not be decoded: " + error);
            return;
        }
        if (decoded.width <= 0 || decoded.height <= 0 || decoded.width > kMaxSide || decoded.height > kMaxSide) {
            done(nullptr, "decoded picture has a refused size");
            return;
        }
        Texture* t = Assets::NewTexture(decoded.width, decoded.height, url.substr(0, 120));
        t->pixels = std::move(decoded.pixels);
        t->Apply();
        done(Assets::NewSprite(t, 100), "");
    });
}

}  // namespace ImageDownload
