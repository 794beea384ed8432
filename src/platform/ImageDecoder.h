#pragma once
// Decoding of downloaded images into textures. The backend installs the decoder it carries (the desktop
// one: PNG and JPEG, at once); a backend whose decoder answers later (the browser's) installs it with
// SetAsync instead. Without either, decoding fails with a clear reason.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/Graphics.h"

class ImageDecoder {
public:
    // Fills out (RGBA, row 0 on top) and returns true, or returns false with a reason in error.
    using Fn = bool (*)(const std::vector<uint8_t>& bytes, Texture& out, std::string& error);
    static void Set(Fn fn) { s_fn = fn; }
    static bool HasSync() { return s_fn != nullptr; }
    static Fn Sync() { return s_fn; }  // safe to call from any thread (it touches no shared state)
    // done(true, texture, "") or done(false, _, reason), on the main thread, later or at once.
    using AsyncDone = std::function<void(bool ok, Texture& out, const std::string& error)>;
    using AsyncFn = void (*)(std::vector<uint8_t> bytes, AsyncDone done);
    static void SetAsync(AsyncFn fn) { s_async = fn; }
    static AsyncFn Async() { return s_async; }
    static bool Decode(const std::vector<uint8_t>& bytes, Texture& out, std::string& error) {
        if (!s_fn) {
            error = "no image decoder in this build";
            return false;
        }
        return s_fn(bytes, out, error);
    }

private:
    static inline Fn s_fn = nullptr;
    static inline AsyncFn s_async = nullptr;
};
