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
// Decodes a PNG held in memory into RGBA. Refused: what is not a whole PNG, a side above maxSide (from
// the header, before any pixel memory is taken), and compressed image data beyond what the rows need,
// which is never inflated.
bool Decode(const std::vector<uint8_t>& bytes, Texture& out, std::string& error, int maxSide);
bool Decode(const std::vector<uint8_t>& bytes, Texture& out, std::string& error);  // maxSide 4096
constexpr size_t kMaxChunkBytes = 1u << 20;  // what one chunk may make the decoder allocate
}  // namespace PngCodec
