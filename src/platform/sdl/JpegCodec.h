#pragma once
// JPEG pictures through libjpeg-turbo (downloaded pictures in; test and demo pictures out).
#include <cstdint>
#include <string>
#include <vector>

struct Texture;

namespace JpegCodec {
// Decodes a JPEG held in memory into RGBA. The size is read from the header first: a picture wider or
// taller than maxSide is refused before any pixel is decoded.
bool Decode(const std::vector<uint8_t>& bytes, Texture& out, std::string& error, int maxSide = 4096);
// Encodes w x h RGBA bytes (row 0 on top, alpha dropped) at quality 1..100; false with the reason.
bool Encode(int w, int h, const uint8_t* rgba, int quality, std::vector<uint8_t>& out, std::string& error);
}  // namespace JpegCodec

namespace ImageCodecs {
// The desktop's decoder of downloaded pictures: PNG or JPEG by their signature.
bool Decode(const std::vector<uint8_t>& bytes, Texture& out, std::string& error);
}  // namespace ImageCodecs
