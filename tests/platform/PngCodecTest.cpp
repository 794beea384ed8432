// PNG files in and out through libpng: what a screenshot writes reads back the same, and what is not a
// PNG (or too large) is refused with a reason instead of decoded.
#include <gtest/gtest.h>

#include <png.h>
#include <zlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "EngineTestUtil.h"
#include "platform/ImageDecoder.h"
#include "platform/sdl/PngCodec.h"

namespace {
std::vector<uint8_t> ReadBytes(const std::string& path) {
    const std::string text = ReadAll(path);
    return {text.begin(), text.end()};
}

// A PNG written by libpng itself: colour type, depth and interlacing as given; rows already packed.
std::vector<uint8_t> LibPng(int w, int h, int colour, int depth, bool interlaced, std::vector<std::vector<uint8_t>> rows,
                            std::vector<png_color> palette = {}, std::vector<png_byte> trns = {}) {
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(
        png, &out, [](png_structp p, png_bytep d, size_t n) {
            auto* o = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(p));
            o->insert(o->end(), d, d + n);
        },
        nullptr);
    png_set_IHDR(png, info, (png_uint_32)w, (png_uint_32)h, depth, colour,
                 interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!palette.empty()) png_set_PLTE(png, info, palette.data(), (int)palette.size());
    if (!trns.empty()) png_set_tRNS(png, info, trns.data(), (int)trns.size(), nullptr);
    std::vector<png_bytep> ptrs;
    for (auto& r : rows) ptrs.push_back(r.data());
    png_write_info(png, info);
    png_write_image(png, ptrs.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

// An 8-bit RGBA PNG made by hand: `raw` (each row's filter byte and pixels, and whatever follows) as the
// one compressed image-data chunk.
std::vector<uint8_t> HandPng(uint32_t w, uint32_t h, const std::string& raw) {
    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    auto chunk = [&](const char* type, const std::vector<uint8_t>& data) {
        uint32_t n = (uint32_t)data.size();
        for (int i = 3; i >= 0; --i) out.push_back((uint8_t)(n >> (8 * i)));
        size_t from = out.size();
        out.insert(out.end(), type, type + 4);
        out.insert(out.end(), data.begin(), data.end());
        uint32_t crc = (uint32_t)crc32(0, out.data() + from, (uInt)(out.size() - from));
        for (int i = 3; i >= 0; --i) out.push_back((uint8_t)(crc >> (8 * i)));
    };
    std::vector<uint8_t> ihdr;
    for (uint32_t v : {w, h})
        for (int i = 3; i >= 0; --i) ihdr.push_back((uint8_t)(v >> (8 * i)));
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});
    chunk("IHDR", ihdr);
    uLongf size = compressBound((uLong)raw.size());
    std::vector<uint8_t> z(size);
    EXPECT_EQ(compress2(z.data(), &size, reinterpret_cast<const Bytef*>(raw.data()), (uLong)raw.size(), 9), Z_OK);
    z.resize(size);
    chunk("IDAT", z);
    chunk("IEND", {});
    return out;
}

// The bitwise form of the CRC-32 that PNG chunks carry. The subtraction turns the low bit into a
// mask of all ones or all zeros, so the polynomial is applied only when that bit is set.
uint32_t Crc32(const uint8_t* p, size_t n) {
    uint32_t c = 0xFFFFFFFFu;
    for (size_t i = 0; i < n; ++i) {
        c ^= p[i];
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1)));
    }
    return c ^ 0xFFFFFFFFu;
}
}  // namespace

TEST(PngCodec, WhatIsWrittenDecodesToTheSamePixels) {
    const int w = 5, h = 3;
    std::vector<uint8_t> rgba(w * h * 4);
    // The step 37 is odd, so values repeat only after 256 bytes and all 60 here differ: 11, 48, 85
    // and so on. Swapped channels or flipped rows would therefore show.
    for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = (uint8_t)(i * 37 + 11);
    std::string dir = FreshDir("png"), path = dir + "/img.png", error;
    ASSERT_TRUE(PngCodec::Write(path, w, h, rgba.data(), error)) << error;
    Texture t;
    ASSERT_TRUE(PngCodec::Decode(ReadBytes(path), t, error)) << error;
    ASSERT_EQ(t.width, w);
    ASSERT_EQ(t.height, h);
    EXPECT_EQ(0, std::memcmp(t.pixels.data(), rgba.data(), rgba.size())) << "row 0 stays on top, bytes r g b a";
    EXPECT_FALSE(PngCodec::Write(dir + "/no-such-folder/img.png", w, h, rgba.data(), error));
    EXPECT_FALSE(error.empty());
    std::filesystem::remove_all(dir);
}

TEST(PngCodec, RefusesWhatIsNotAWholePngOrTooLarge) {
    std::string dir = FreshDir("png-bad"), path = dir + "/img.png", error;
    std::vector<uint8_t> px(4 * 4 * 4, 200);
    ASSERT_TRUE(PngCodec::Write(path, 4, 4, px.data(), error));
    std::vector<uint8_t> good = ReadBytes(path);
    // The first half still begins like a real PNG, so the refusal must come from the missing rest.
    std::vector<uint8_t> cut(good.begin(), good.begin() + (long)good.size() / 2);
    std::vector<uint8_t> gif = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0};
    // A header claiming 65535 x 65535 pixels: refused before any pixel memory is taken.
    std::vector<uint8_t> huge = good;
    // Bytes 16 to 23 hold width and height, most significant byte first. Each becomes 00 00 FF FF,
    // which is 65535.
    for (int i = 16; i < 24; ++i) huge[i] = (i % 4 < 2) ? 0 : 0xFF;
    // The chunk type starts at 12, after the 8-byte signature and the 4-byte length; 4 bytes of
    // type and 13 of data make 17. The checksum follows at 29 and has to match, or the file could
    // be refused for that instead of its size.
    uint32_t crc = Crc32(&huge[12], 17);  // chunk type and data of IHDR
    for (int i = 0; i < 4; ++i) huge[29 + i] = (uint8_t)(crc >> (24 - 8 * i));
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    for (const Case& c : {Case{"empty", {}}, Case{"another format", gif}, Case{"cut short", cut}, Case{"huge", huge}}) {
        Texture t;
        error.clear();
        EXPECT_FALSE(PngCodec::Decode(c.bytes, t, error)) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
        EXPECT_EQ(t.width, 0) << c.name;
        // Picks out the huge case alone: it is the only one as long as the good file but with
        // other bytes.
        if (c.bytes.size() == good.size() && c.bytes != good) {
            EXPECT_NE(error.find("refused"), std::string::npos) << error;
        }
    }
    std::filesystem::remove_all(dir);
}

// Every kind of PNG comes out as 8-bit RGBA, row 0 on top.
TEST(PngCodec, EveryColourTypeAndInterlacedFilesDecodeToRgba) {
    struct Px { int x, y; Color32 want; };
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        int w, h;
        std::vector<Px> pixels;
    };
    std::vector<std::vector<uint8_t>> rgba8x8;
    for (int y = 0; y < 8; ++y) {
        rgba8x8.emplace_back();
        for (int x = 0; x < 8; ++x) rgba8x8.back().insert(rgba8x8.back().end(), {(uint8_t)(x * 30), (uint8_t)(y * 30), 7, (uint8_t)(200 + x)});
    }
    const Case cases[] = {
        {"grey, 1 bit", LibPng(2, 1, PNG_COLOR_TYPE_GRAY, 1, false, {{0x80}}), 2, 1,
         {{0, 0, {255, 255, 255, 255}}, {1, 0, {0, 0, 0, 255}}}},
        {"grey and alpha", LibPng(1, 2, PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, {{100, 50}, {3, 255}}), 1, 2,
         {{0, 0, {100, 100, 100, 50}}, {0, 1, {3, 3, 3, 255}}}},
        {"palette, first entry clear",
         LibPng(2, 1, PNG_COLOR_TYPE_PALETTE, 8, false, {{0, 1}}, {{255, 0, 0}, {0, 255, 0}}, {0}), 2, 1,
         {{0, 0, {255, 0, 0, 0}}, {1, 0, {0, 255, 0, 255}}}},
        {"RGB, 16 bits", LibPng(1, 1, PNG_COLOR_TYPE_RGB, 16, false, {{0x12, 0x34, 0xAB, 0xCD, 0xFF, 0x00}}), 1, 1,
         {{0, 0, {0x12, 0xAB, 0xFF, 255}}}},
        {"RGBA, interlaced", LibPng(8, 8, PNG_COLOR_TYPE_RGB_ALPHA, 8, true, rgba8x8), 8, 8,
         {{0, 0, {0, 0, 7, 200}}, {7, 0, {210, 0, 7, 207}}, {3, 5, {90, 150, 7, 203}}, {7, 7, {210, 210, 7, 207}}}},
        {"RGBA, interlaced, 1 x 7 (passes without pixels)",
         LibPng(1, 7, PNG_COLOR_TYPE_RGB_ALPHA, 8, true, {rgba8x8.begin(), rgba8x8.begin() + 7}), 1, 7,
         {{0, 0, {0, 0, 7, 200}}, {0, 6, {0, 180, 7, 200}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Texture t;
        std::string error;
        ASSERT_TRUE(PngCodec::Decode(c.bytes, t, error)) << error;
        ASSERT_EQ(t.width, c.w);
        ASSERT_EQ(t.height, c.h);
        for (const Px& p : c.pixels) {
            const Color32 got = t.pixels[(size_t)(p.y * t.width + p.x)];
            EXPECT_EQ((int)got.r, (int)p.want.r) << p.x << "," << p.y;
            EXPECT_EQ((int)got.g, (int)p.want.g) << p.x << "," << p.y;
            EXPECT_EQ((int)got.b, (int)p.want.b) << p.x << "," << p.y;
            EXPECT_EQ((int)got.a, (int)p.want.a) << p.x << "," << p.y;
        }
    }
}

// Compressed image data that goes on after the last row is never inflated: a file of a few hundred
// kilobytes could otherwise make the decoder inflate gigabytes (here 8 MB, to keep the test short).
TEST(PngCodec, ImageDataBeyondTheLastRowIsRefusedUninflated) {
    const uint32_t w = 64, h = 64;
    const std::string rows((size_t)h * (w * 4 + 1), '\0');
    Texture t;
    std::string error;
    ASSERT_TRUE(PngCodec::Decode(HandPng(w, h, rows), t, error)) << error;
    EXPECT_EQ(t.width, 64);
    t = Texture{};
    EXPECT_FALSE(PngCodec::Decode(HandPng(w, h, rows + std::string(8u << 20, '\0')), t, error));
    EXPECT_NE(error.find("more image data than its size needs"), std::string::npos) << error;
    EXPECT_EQ(t.width, 0);
    EXPECT_FALSE(PngCodec::Decode(HandPng(w, h, rows.substr(0, rows.size() / 2)), t, error)) << "too little";
}

TEST(ImageDecoder, WithoutADecoderSaysSoAndWithOneDecodes) {
    std::string error;
    Texture t;
    // The decoder is shared by the whole program, so the test clears it first and again at the
    // end, leaving none set for later tests.
    ImageDecoder::Set(nullptr);
    EXPECT_FALSE(ImageDecoder::Decode({1, 2, 3}, t, error));
    EXPECT_FALSE(error.empty());
    std::string dir = FreshDir("png-dec"), path = dir + "/img.png";
    std::vector<uint8_t> px(2 * 2 * 4, 90);
    ASSERT_TRUE(PngCodec::Write(path, 2, 2, px.data(), error));
    ImageDecoder::Set(&PngCodec::Decode);
    EXPECT_TRUE(ImageDecoder::Decode(ReadBytes(path), t, error)) << error;
    EXPECT_EQ(t.width, 2);
    ImageDecoder::Set(nullptr);
    std::filesystem::remove_all(dir);
}
