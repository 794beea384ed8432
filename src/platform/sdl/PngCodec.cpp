#include "platform/sdl/PngCodec.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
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

namespace {
// One decode: libpng's push reader is handed the file a slice at a time and calls back with the header
// and each row. It inflates only as much as the rows need: compressed data that goes on after the last
// row is reported (a warning) rather than inflated, and the decode stops there.
struct PushRead {
    std::vector<Color32> px;
    png_uint_32 w = 0, h = 0;
    int maxSide = 0;
    size_t rowsWanted = 0;   // rows the passes hold (each pass of an interlaced file has its own)
    size_t rows = 0;         // rows decoded so far
    bool ended = false;      // the end of the file's image was reached
    bool tooMuch = false;    // compressed data beyond the last row
    std::string refused;     // a reason of ours, before any pixel memory is taken
    char message[160] = {0};
};

PushRead* Of(png_structp png) { return static_cast<PushRead*>(png_get_progressive_ptr(png)); }

void OnError(png_structp png, png_const_charp msg) {
    auto* r = static_cast<PushRead*>(png_get_error_ptr(png));
    std::snprintf(r->message, sizeof r->message, "%s", msg);
    png_longjmp(png, 1);
}

void OnWarning(png_structp png, png_const_charp msg) {
    auto* r = static_cast<PushRead*>(png_get_error_ptr(png));
    if (std::strstr(msg, "Extra compressed data")) r->tooMuch = true;
}

void OnInfo(png_structp png, png_infop info) {
    PushRead* r = Of(png);
    png_uint_32 w = 0, h = 0;
    int depth = 0, colour = 0, interlace = 0;
    png_get_IHDR(png, info, &w, &h, &depth, &colour, &interlace, nullptr, nullptr);
    if (w == 0 || h == 0 || w > (png_uint_32)r->maxSide || h > (png_uint_32)r->maxSide) {
        r->refused = "PNG of " + std::to_string(w) + " x " + std::to_string(h) + " pixels refused";
        png_error(png, "refused");
    }
    // Every kind of PNG into 8-bit RGBA.
    if (depth == 16) png_set_strip_16(png);
    if (colour == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colour == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
    bool alpha = (colour & PNG_COLOR_MASK_ALPHA) != 0;
    if (png_get_valid(png, info, PNG_INFO_tRNS)) {
        png_set_tRNS_to_alpha(png);
        alpha = true;
    }
    if (colour == PNG_COLOR_TYPE_GRAY || colour == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    if (!alpha) png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != (size_t)w * 4) png_error(png, "unexpected row layout");
    r->w = w;
    r->h = h;
    r->rowsWanted = h;
    if (interlace == PNG_INTERLACE_ADAM7) {
        static const png_uint_32 row0[7] = {0, 0, 4, 0, 2, 0, 1}, col0[7] = {0, 4, 0, 2, 0, 1, 0};
        static const png_uint_32 rowStep[7] = {8, 8, 8, 4, 4, 2, 2};
        r->rowsWanted = 0;  // a pass with no pixel in the first row or column has no rows at all
        for (int p = 0; p < 7; ++p)
            if (w > col0[p] && h > row0[p]) r->rowsWanted += (h - row0[p] + rowStep[p] - 1) / rowStep[p];
    }
    r->px.assign((size_t)w * h, Color32{0, 0, 0, 0});
}

void OnRow(png_structp png, png_bytep row, png_uint_32 n, int) {
    PushRead* r = Of(png);
    if (!row || n >= r->h) return;
    ++r->rows;
    png_progressive_combine_row(png, reinterpret_cast<png_bytep>(r->px.data() + (size_t)n * r->w), row);
}

void OnEnd(png_structp png, png_infop) { Of(png)->ended = true; }
}  // namespace

bool Decode(const std::vector<uint8_t>& bytes, Texture& out, std::string& error, int maxSide) {
    static const uint8_t kMagic[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (bytes.size() < 8 || std::memcmp(bytes.data(), kMagic, 8) != 0) {
        error = "not a PNG image";
        return false;
    }
    // Lives outside the jump's reach: declared before setjmp, nothing with a destructor made after it.
    PushRead r;
    r.maxSide = maxSide;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &r, OnError, OnWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        error = "PNG decoder out of memory";
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        error = !r.refused.empty() ? r.refused : std::string("damaged PNG: ") + r.message;
        return false;
    }
    // Text, profiles and other side chunks are skipped unread (some are compressed, none is drawn), and
    // what any chunk may make libpng allocate is capped.
    static const png_byte kSkipped[] = "iCCP\0iTXt\0tEXt\0zTXt\0sPLT\0eXIf\0";
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, 0);
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, kSkipped, 6);
    png_set_chunk_malloc_max(png, kMaxChunkBytes);
    png_set_progressive_read_fn(png, &r, OnInfo, OnRow, OnEnd);
    const size_t kSlice = 16384;
    for (size_t at = 0; at < bytes.size() && !r.ended && !r.tooMuch; at += kSlice) {
        size_t n = std::min(kSlice, bytes.size() - at);
        png_process_data(png, info, const_cast<png_bytep>(bytes.data() + at), n);
    }
    png_destroy_read_struct(&png, &info, nullptr);
    if (r.tooMuch) {
        error = "PNG with more image data than its size needs";
        return false;
    }
    if (!r.ended || r.rows < r.rowsWanted) {
        error = "damaged PNG: cut short";
        return false;
    }
    out.width = (int)r.w;
    out.height = (int)r.h;
    out.pixels = std::move(r.px);
    out.Apply();
    return true;
}

bool Decode(const std::vector<uint8_t>& bytes, Texture& out, std::string& error) {
    return Decode(bytes, out, error, 4096);
}

}  // namespace PngCodec
