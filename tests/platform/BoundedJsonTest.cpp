// The bounded reader: limits are judged before parsing, by a scan that knows strings, and a value
// that is not a scalar has no text form.
#include <gtest/gtest.h>

#include <string>

#include "platform/BoundedJson.h"

namespace {
std::string Nested(int depth, const std::string& inner = "1") {
    return std::string((size_t)depth, '[') + inner + std::string((size_t)depth, ']');
}
}  // namespace

TEST(BoundedJson, LimitsAreCheckedBeforeParsingAndStringsDoNotCount) {
    const BoundedJson::Limits small{64, 3, 8};
    struct Case { std::string text; bool ok; const char* reason; };
    const Case cases[] = {
        {Nested(3), true, ""},
        {Nested(4), false, "nested deeper than 3"},
        {"{\"a\":\"[[[[[[[[{{{{\"}", true, ""},              // brackets inside a string
        {"{\"a\":\"\\\"[[[[\",\"b\":[[1]]}", true, ""},     // an escaped quote does not end the string
        {"[1,2,3]", true, ""},
        {"[1,2,3,4,5,6,7,8]", false, "more than 8 values"},
        {"\"" + std::string(70, 'x') + "\"", false, "more than 64"},
        {"{\"a\":", false, "not JSON"},
        {"]]]]][[[[[", false, ""},
        {"", false, "not JSON"},
        // Far past every limit: refused by the scan, never built.
        {Nested(100000), false, "bytes"},
    };
    for (const Case& c : cases) {
        nlohmann::json out = 5;
        std::string reason;
        EXPECT_EQ(BoundedJson::Parse(c.text, small, out, reason), c.ok) << c.text.substr(0, 40);
        EXPECT_NE(reason.find(c.reason), std::string::npos) << c.text.substr(0, 40) << ": " << reason;
        if (!c.ok) {
            EXPECT_TRUE(out.is_null());
        }
    }
    // Within the byte cap, the depth still refuses a deep text unread.
    std::string reason;
    nlohmann::json out;
    const std::string deep = "{\"notifications\":[{\"title\":" + Nested(100000) + "}]}";
    EXPECT_FALSE(BoundedJson::Parse(deep, BoundedJson::Limits{1u << 20, 8, 1u << 20}, out, reason));
    EXPECT_EQ(reason, "nested deeper than 8 levels");
    EXPECT_EQ(BoundedJson::Scan(deep, BoundedJson::Limits{deep.size(), 8, SIZE_MAX}).depth, 9) << "stops past the limit";
}

TEST(BoundedJson, OnlyScalarsHaveATextForm) {
    using J = nlohmann::json;
    EXPECT_EQ(BoundedJson::TextOf(J("a")), "a");
    EXPECT_EQ(BoundedJson::TextOf(J(7)), "7");
    EXPECT_EQ(BoundedJson::TextOf(J(-2.5)), "-2.5");
    EXPECT_EQ(BoundedJson::TextOf(J(true)), "True");
    EXPECT_EQ(BoundedJson::TextOf(J(nullptr)), "");
    EXPECT_EQ(BoundedJson::TextOf(J::array({1})), std::nullopt);
    EXPECT_EQ(BoundedJson::TextOf(J::object()), std::nullopt);
}
