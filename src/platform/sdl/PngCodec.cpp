/*
 * Writes and reads PNG through libpng's simplified interface, with RGBA of 8 bits per channel on
 * both sides. Decode works in two steps: the header is read first so that the size can be judged,
 * then the pixels are decoded into a buffer of that size. The texture is changed only once
 * decoding has succeeded.
 */
#include "platform/sdl/PngCodec.h"

#include <png.h>

#include <cstring>

#include "platform/Graphics.h"

namespace PngCodec {

bool Write(const std::string& path, int w, int h, const uint8_t* rgba, std::string& error) {
    png_image image;
    // libpng requires the structure to be zeroed and its version set before use.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = (png_uint_32)w;
    image.height = (png_uint_32)h;
    image.format = PNG_FORMAT_RGBA;
    if (!png_image_write_to_file(&image, path.c_str(), 0, rgba, w * 4, nullptr)) {
        error = image.message[0] ? image.message : "cannot write the file";
        png_image_free(&image);
        return false;
    }
    return true;
}

bool Decode(const std::vector<uint8_t>& bytes, Texture& out, std::string& error) {
    static const uint8_t kMagic[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (bytes.size() < 8 || std::memcmp(bytes.data(), kMagic, 8) != 0) {
        error = "not a PNG image";
        return false;
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        error = std::string("damaged PNG: ") + image.message;
        return false;
    }
    // The limit is on area, not on a side: 8192 x 2048 equals 4096 x 4096 and passes.
    if (image.width == 0 || image.height == 0 || (long)image.width * (long)image.height > kMaxPixels) {
        error = "PNG of " + std::to_string(image.width) + " x " + std::to_string(image.height) + " pixels refused";
        // A successful begin holds libpng's read state until finish_read, so giving up in between
        // has to free it.
        png_image_free(&image);
        return false;
    }
    // Set after the header is read, which fills in the file's own format; this asks libpng to
    // convert palette, grey or 16-bit images.
    image.format = PNG_FORMAT_RGBA;
    std::vector<Color32> px((size_t)image.width * image.height);
    if (!png_image_finish_read(&image, nullptr, px.data(), (png_int_32)image.width * 4, nullptr)) {
        error = std::string("damaged PNG: ") + image.message;
        png_image_free(&image);
        return false;
    }
    out.width = (int)image.width;
    out.height = (int)image.height;
    out.pixels = std::move(px);
    out.Apply();
    return true;
}

}  // namespace PngCodec
