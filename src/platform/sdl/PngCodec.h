#pragma once
// PNG files through libpng (screenshots out, downloaded images in), so no image library with a dozen
// codecs is loaded at start for what only ever needs PNG.
#include <cstdint>
#include <string>
#include <vector>

struct Texture;

namespace PngCodec {
// Writes w x h RGBA bytes (row 0 on top); false with the reason in error.
bool Write(const std::string& path, int w, int h, const uint8_t* rgba, std::string& error);
// Decodes a PNG held in memory; refuses what is not a PNG and images above kMaxPixels.
bool Decode(const std::vector<uint8_t>& bytes, Texture& out, std::string& error);
constexpr long kMaxPixels = 4096L * 4096L;
}  // namespace PngCodec
