/*
 * Converts pictures between JPEG bytes and RGBA pixels through libjpeg, and picks a decoder for
 * downloaded bytes by their signature. Decode and Encode are each one self-contained call that
 * sets up an error manager, then the codec state, then moves one row at a time. A fatal library
 * error in either lands at that call's setjmp, which releases the codec and returns false with a
 * reason. ImageCodecs::Decode sits on top and passes on whatever the chosen decoder returns.
 */
#include "platform/sdl/JpegCodec.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>

#include "platform/Graphics.h"
#include "platform/sdl/PngCodec.h"

namespace JpegCodec {
namespace {

// libjpeg reports a fatal error by calling error_exit, which must not return: it jumps back to Decode.
struct ErrorJump {
    // Must stay the first member: the library only knows this part, and the callbacks cast its
    // address back to the whole ErrorJump.
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void OnError(j_common_ptr c) {
    auto* e = reinterpret_cast<ErrorJump*>(c->err);
    (*c->err->format_message)(c, e->message);
    std::longjmp(e->jump, 1);
}

void Quiet(j_common_ptr) {}  // warnings of a damaged file are not worth a log line each

// A progressive file can ask for any number of scans, each a pass over the whole picture.
constexpr int kMaxScans = 200;
void LimitScans(j_common_ptr c) {
    auto* d = reinterpret_cast<j_decompress_ptr>(c);
    // Scan 200 still passes; the start of scan 201 ends the decode through the same jump as a
    // library error.
    if (d->input_scan_number > kMaxScans) {
        auto* e = reinterpret_cast<ErrorJump*>(c->err);
        std::snprintf(e->message, sizeof e->message, "more than %d scans", kMaxScans);
        std::longjmp(e->jump, 1);
    }
}

}  // namespace

bool Decode(const std::vector<uint8_t>& bytes, Texture& out, std::string& error, int maxSide) {
    if (bytes.size() < 3 || bytes[0] != 0xFF || bytes[1] != 0xD8 || bytes[2] != 0xFF) {
        error = "not a JPEG image";
        return false;
    }
    // Everything with a destructor lives outside the jump's reach (declared before setjmp).
    jpeg_decompress_struct cinfo;
    ErrorJump err;
    jpeg_progress_mgr progress;
    std::vector<Color32> px;
    std::string refused;
    cinfo.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = OnError;
    err.pub.output_message = Quiet;
    err.message[0] = 0;
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        error = refused.empty() ? std::string("damaged JPEG: ") + err.message : refused;
        return false;
    }
    // Creating the codec clears the struct except for its error manager, so the progress hook,
    // memory limit and source have to be set afterwards.
    jpeg_create_decompress(&cinfo);
    progress.progress_monitor = LimitScans;
    cinfo.progress = &progress;
    // 64 MiB for the library's own working memory; px is allocated outside this limit.
    cinfo.mem->max_memory_to_use = 64L << 20;
    jpeg_mem_src(&cinfo, bytes.data(), (unsigned long)bytes.size());
    jpeg_read_header(&cinfo, TRUE);
    // With maxSide 4096, a side of 4096 passes and 4097 is refused.
    if (cinfo.image_width == 0 || cinfo.image_height == 0 || cinfo.image_width > (JDIMENSION)maxSide ||
        cinfo.image_height > (JDIMENSION)maxSide) {
        jpeg_destroy_decompress(&cinfo);
        error = "JPEG of " + std::to_string(cinfo.image_width) + " x " + std::to_string(cinfo.image_height) +
                " pixels refused";
        return false;
    }
    // Has to come after the header, which resets it to a default, and before decompression starts,
    // which fixes it.
    cinfo.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&cinfo);
    const size_t w = cinfo.output_width, h = cinfo.output_height;
    px.resize(w * h);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = reinterpret_cast<JSAMPROW>(px.data() + (size_t)cinfo.output_scanline * w);
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    // Done after the last row: whatever the file holds after it is not read.
    jpeg_destroy_decompress(&cinfo);
    // out is touched only from here on, so a failed decode leaves the caller's texture as it was.
    out.width = (int)w;
    out.height = (int)h;
    out.pixels = std::move(px);
    out.Apply();
    return true;
}

bool Encode(int w, int h, const uint8_t* rgba, int quality, std::vector<uint8_t>& out, std::string& error) {
    jpeg_compress_struct cinfo;
    ErrorJump err;
    // Null and zero make the library allocate the output itself and grow it as needed; the caller
    // must free it.
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    cinfo.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = OnError;
    err.pub.output_message = Quiet;
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&cinfo);
        std::free(buffer);
        error = err.message;
        return false;
    }
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = (JDIMENSION)w;
    cinfo.image_height = (JDIMENSION)h;
    cinfo.input_components = 4;
    cinfo.in_color_space = JCS_EXT_RGBA;
    jpeg_set_defaults(&cinfo);
    // Follows jpeg_set_defaults, which would overwrite the quality with its own.
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        // Rows are packed without padding: at w = 100, row 2 starts at byte 800.
        JSAMPROW row = const_cast<JSAMPROW>(rgba + (size_t)cinfo.next_scanline * (size_t)w * 4);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    // buffer and size are final only once jpeg_finish_compress has flushed the last bytes.
    out.assign(buffer, buffer + size);
    jpeg_destroy_compress(&cinfo);
    std::free(buffer);
    return true;
}

}  // namespace JpegCodec

namespace ImageCodecs {
bool Decode(const std::vector<uint8_t>& bytes, Texture& out, std::string& error) {
    if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF)
        return JpegCodec::Decode(bytes, out, error);
    // Anything without the JPEG signature goes here, so unknown data fails with the PNG decoder's
    // message.
    return PngCodec::Decode(bytes, out, error);
}
}  // namespace ImageCodecs
