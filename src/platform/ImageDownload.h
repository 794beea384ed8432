#pragma once
// Pictures fetched from the web into textures (cross-promotion entries). Built on the installed web
// client, so transfers move on in the frame loop and the answer arrives on the main thread.
//   Checks before decoding: http/https only, at most kMaxBytes, a PNG or JPEG signature, and for PNG the
//   declared size at most kMaxSide on each side. A failure gives no sprite and a one-line reason.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct Sprite;

namespace ImageDownload {

constexpr size_t kMaxBytes = 2u << 20;
constexpr int kMaxSide = 1024;

// done(sprite, "") on success, done(nullptr, reason) otherwise; done may run later or at once.
void Fetch(const std::string& url, std::function<void(Sprite*, const std::string&)> done);

// The checks on the downloaded bytes, without decoding: "" when they may be decoded.
std::string CheckBytes(const std::vector<uint8_t>& bytes);

}  // namespace ImageDownload
