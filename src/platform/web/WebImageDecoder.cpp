// Pictures decoded by the browser (the page side's nubra_image_decode): the bytes go to the page as a
// Blob, come back as RGBA pixels row 0 on top, and the caller hears of it on the main queue, in a frame,
// as with every other answer from the page.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>

#include "platform/Application.h"
#include "platform/web/WebBackend.h"

extern "C" {
void nubra_image_decode(int id, const void* bytes, int len);
// Copies the decoded pixels (w * h * 4 bytes) or the failure reason into out, and forgets the job.
void nubra_image_take(int id, void* out, int len);
}

namespace {
std::unordered_map<int, ImageDecoder::AsyncDone> s_jobs;
int s_nextJob = 1;

void Decode(std::vector<uint8_t> bytes, ImageDecoder::AsyncDone done) {
    const int id = s_nextJob++;
    s_jobs.emplace(id, std::move(done));
    nubra_image_decode(id, bytes.data(), (int)bytes.size());  // the page copies the bytes at once
}
}  // namespace

// The page's answer: w x h pixels, or (w 0) a reason of errLen bytes.
extern "C" EMSCRIPTEN_KEEPALIVE void nubra_image_decoded(int id, int w, int h, int errLen) {
    auto it = s_jobs.find(id);
    if (it == s_jobs.end()) {
        nubra_image_take(id, nullptr, 0);
        return;
    }
    ImageDecoder::AsyncDone done = std::move(it->second);
    s_jobs.erase(it);
    auto texture = std::make_shared<Texture>();
    std::string error;
    if (w > 0 && h > 0) {
        texture->width = w;
        texture->height = h;
        texture->pixels.resize((size_t)w * h);
        nubra_image_take(id, texture->pixels.data(), w * h * 4);
    } else {
        error.resize((size_t)std::max(errLen, 0));
        nubra_image_take(id, error.data(), (int)error.size());
        if (error.empty()) error = "the browser could not decode it";
    }
    const bool ok = w > 0 && h > 0;
    MainThread::Post([done = std::move(done), texture, error, ok] { done(ok, *texture, error); });
}

ImageDecoder::AsyncFn WebBackend::imageDecoderAsync() const { return &Decode; }
