// The one reader of whole-field decimal integers.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/ParseNumber.h"

// The limits are tested in pairs: 2147483647 is read, while one more gives no value instead of
// wrapping or being clamped. Signs, spaces or letters that a looser reader would skip or stop at
// make the whole field invalid.
TEST(ParseNumber, ReadsOnlyAWholeDecimalFieldWithinRange) {
    struct Case {
        const char* text;
        std::optional<int32_t> value;
    } cases[] = {
        {"0", 0},           {"42", 42},          {"-7", -7},           {"2147483647", 2147483647},
        {"-2147483648", INT32_MIN},              {"2147483648", std::nullopt},           {"", std::nullopt},
        {" 1", std::nullopt}, {"1 ", std::nullopt}, {"+1", std::nullopt}, {"1x", std::nullopt},
        {"0x1f", std::nullopt}, {"1.5", std::nullopt}, {"-", std::nullopt}, {"1e3", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseNumber<int32_t>(c.text), c.value) << '"' << c.text << '"';
}

TEST(ParseNumber, SixtyFourBitAndUnsignedRanges) {
    EXPECT_EQ(ParseNumber<int64_t>("9223372036854775807"), INT64_MAX);
    EXPECT_EQ(ParseNumber<int64_t>("9223372036854775808"), std::nullopt);
    EXPECT_EQ(ParseNumber<uint32_t>("4294967295"), UINT32_MAX);
    // Refused, not wrapped round to 4294967295.
    EXPECT_EQ(ParseNumber<uint32_t>("-1"), std::nullopt);
    // A field cut out of a longer text ends where the view ends.
    std::string text = "12-34";
    // The view covers only "12"; reading on into the '-' behind it would make the field invalid.
    EXPECT_EQ(ParseNumber<int32_t>(std::string_view(text).substr(0, 2)), 12);
}
