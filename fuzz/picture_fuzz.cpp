// libFuzzer target: any bytes as a downloaded picture, through the checks before decoding and the
// desktop's PNG or JPEG decoder (chosen by signature, as the game does) at the side the game allows: a
// refusal names its reason and leaves no pixels, a decoded picture has whole RGBA pixels within that
// side, and a picture whose header the checks refused for its size never decodes.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/Graphics.h"
#include "platform/ImageDownload.h"
#include "platform/sdl/JpegCodec.h"
#include "platform/sdl/PngCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> bytes(data, data + size);
    const std::string why = ImageDownload::CheckBytes(bytes);
    const int side = ImageDownload::kMaxSide;
    Texture t;
    std::string error;
    const bool jpeg = size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF;
    const bool ok = jpeg ? JpegCodec::Decode(bytes, t, error, side) : PngCodec::Decode(bytes, t, error, side);
    if (!ok) {
        if (error.empty() || t.width != 0 || !t.pixels.empty()) __builtin_trap();
        return 0;
    }
    if (t.width <= 0 || t.height <= 0 || t.width > side || t.height > side ||
        t.pixels.size() != (size_t)t.width * (size_t)t.height)
        __builtin_trap();
    if (why.find("pixels refused") != std::string::npos) __builtin_trap();  // the header said too large
    return 0;
}
