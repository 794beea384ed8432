#pragma once
// Decoding of downloaded images into textures. The backend installs the decoder it carries (the desktop
// one: PNG through libpng); without one, Decode fails with a clear reason.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Graphics.h"

class ImageDecoder {
public:
    // Fills out (RGBA, row 0 on top) and returns true, or returns false with a reason in error.
    using Fn = bool (*)(const std::vector<uint8_t>& bytes, Texture& out, std::string& error);
    static void Set(Fn fn) { s_fn = fn; }
    static bool Decode(const std::vector<uint8_t>& bytes, Texture& out, std::string& error) {
        if (!s_fn) {
            error = "no image decoder in this build";
            return false;
        }
        return s_fn(bytes, out, error);
    }

private:
    static inline Fn s_fn = nullptr;
};
