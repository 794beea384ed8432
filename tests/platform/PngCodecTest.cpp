// PNG files in and out through libpng: what a screenshot writes reads back the same, and what is not a
// PNG (or too large) is refused with a reason instead of decoded.
#include <gtest/gtest.h>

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
