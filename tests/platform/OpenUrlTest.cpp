// Addresses opened for the player: plain https addresses with a host, nothing a shell or a terminal
// could read more into; everything else refused with one line.
#include <gtest/gtest.h>

#include <string>

#include "platform/Application.h"
#include "platform/Log.h"
#include "platform/PrintableText.h"

TEST(OpenUrl, OnlyPlainHttpsAddressesWithAHostAreOpened) {
    struct Case { std::string url; bool ok; };
    const Case cases[] = {
        {"https://store.example/details?id=example.nubra", true},
        {"https://store.example:8443/a/b#c", true},
        {"https://127.0.0.1/x", true},
        {"https://[::1]:8443/x", true},
        {"https://store.example", true},
        {"http://store.example/", false},                    // not https
        {"market://details?id=x", false},
        {"javascript:alert(1)", false},
        {"https://", false},                                 // no host
        {"https:///path", false},
        {"https://:443/", false},
        {"https://user:pass@store.example/", false},         // user-info
        {"https://store.example@evil.example/", false},
        {"https://store.example/$(touch /tmp/x)", false},    // shell metacharacters
        {"https://store.example/`id`", false},
        {"https://store.example/a;b", false},
        {"https://store.example/a|b", false},
        {"https://store.example/a&b", false},
        {"https://store.example/a'b", false},
        {"https://store.example/a\\b", false},
        {"https://store.example/a\xe2\x80\xae" "b", false},  // U+202E, right-to-left override
        {"https://store.example/a\xc2\x9b" "b", false},       // U+009B, a C1 control
        {"https://store.example/a b", false},
        {"https://store.example/a\tb", false},
        {"https://store.example/a\x7f", false},
        {"https://st_ore.example/", false},                  // not a host name
        {"https://-x.example/", false},
        {"https://store.example:99999999/", false},
        {"https://store.example:/", false},
        {"https://[::1/", false},
    };
    for (const Case& c : cases) {
        Log::ClearRecent();
        EXPECT_EQ(Application::OpenURL(c.url), c.ok) << c.url;
        EXPECT_EQ(Log::Contains("OpenURL refused"), !c.ok) << c.url;
    }
}

TEST(PrintableText, ControlsOfEveryRangeAreDroppedAndTextKept) {
    struct Case { std::string in, out; };
    const Case cases[] = {
        {"plain \xe2\x9d\xa4 text", "plain \xe2\x9d\xa4 text"},
        {"a\x1b[31mb", "a[31mb"},          // C0 (ESC)
        {"a\xc2\x9b" "31mb", "a31mb"},      // C1 (CSI), as UTF-8
        {"a\x9b" "b", "ab"},                // a lone C1 byte, not UTF-8
        {"a\x7f" "b\xc2\x85" "c", "abc"},   // DEL, NEL
        {"line\nbreak\ttab", "line break tab"},
        {"\xc2\xa0nbsp", "\xc2\xa0nbsp"},   // U+00A0 is text
    };
    for (const Case& c : cases) EXPECT_EQ(PrintableText(c.in), c.out) << c.in;
}
