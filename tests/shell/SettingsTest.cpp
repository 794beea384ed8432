// Stored settings: defaults on a fresh install (written on read or not), values across a reopen, the
// 64-bit time stamp and a damaged one.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <string>

#include "platform/EngineTestUtil.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "state/Quelm_Settings.h"

namespace {
using S = Quelm_Settings;

// Gives each test an empty preferences folder of its own. Prefs is shared by the whole process, so
// it is opened and closed around every test.
class SettingsTest : public ::testing::Test {
protected:
    std::string dir;
    void SetUp() override {
        Log::SetEcho(false);
        Log::ClearRecent();
        dir = FreshDir("settings");
        Prefs::Open(dir);
    }
    void TearDown() override {
        // Closed before the folder goes, so the store is finished with its file by then.
        Prefs::Close();
        std::filesystem::remove_all(dir);
    }
    // Stands in for a new launch: what is read afterwards has to come from the file.
    void Reopen() {
        Prefs::Close();
        Prefs::Open(dir);
    }
};

// One integer setting: its stored key, its accessors, the value read when nothing is stored, and
// whether that first read also stores it.
struct IntKey {
    const char* key;
    std::function<int()> get;
    std::function<void(int)> set;
    int def;
    bool writtenOnRead;
};

const IntKey kIntKeys[] = {
    {"best", S::GetBest, S::SetBest, 0, true},
    {"timeplay", S::GetTimePlay, S::SetTimePlay, 0, true},
    {"continue", S::GetContinue, S::SetContinue, 0, true},
    {"sound", S::GetSound, S::SetSound, 1, true},
    {"durationavg", S::GetDuration_Avg, S::SetDuration_Avg, 0, true},
    {"timeplayduration", S::GetTimePlayForDuration, S::SetTimePlayForDuration, 0, true},
    {"music", S::GetMusic, S::SetMusic, 1, true},
    {"level", S::GetLevel, S::SetLevel, 1, true},
    {"maxlevel", S::GetMaxLevel, S::SetMaxLevel, 1, true},
    {"star7", [] { return S::GetStar(7); }, [](int v) { S::SetStar(v, 7); }, 1, true},
    {"typemove", S::GetTypeMove, S::SetTypeMove, 0, false},
    {"time", S::GetTime, S::SetTime, 0, false},
    {"show_fan_in_day", S::GetShowFanInDay, S::SetShowFanInDay, 0, false},
};
}  // namespace

TEST_F(SettingsTest, FreshInstallReadsDefaultsAndStoresOnlyTheWrittenOnReadOnes) {
    // The order matters: the key must be absent before the getter runs, since the getter itself
    // may create it.
    for (const auto& k : kIntKeys) {
        SCOPED_TRACE(k.key);
        EXPECT_FALSE(S::HasKey(k.key));
        EXPECT_EQ(k.get(), k.def);
        EXPECT_EQ(S::HasKey(k.key), k.writtenOnRead);
        if (k.writtenOnRead) {
            // The fallback of -99 is no setting's default, so a missing key cannot pass for a
            // stored 0 or 1.
            EXPECT_EQ(Prefs::GetInt(k.key, -99), k.def);
        }
    }
    EXPECT_EQ(S::GetContinueData(), "");
    EXPECT_TRUE(S::HasKey("continuedata"));
    EXPECT_EQ(S::GetTimeStamp(), 0);
    EXPECT_FALSE(S::HasKey("time_stamp"));

    // The written defaults reach the file, so the next launch finds them.
    Reopen();
    // Asks for the key and not the value, because calling a getter here would write the missing
    // defaults again.
    for (const auto& k : kIntKeys) EXPECT_EQ(S::HasKey(k.key), k.writtenOnRead) << k.key;
    EXPECT_TRUE(S::HasKey("continuedata"));
}

TEST_F(SettingsTest, SetValuesSurviveAReopenAndAreNotReplacedByDefaults) {
    // Adding 42 moves every value off its default. Sound becomes 43, so the accessors are expected
    // to keep the number as given, not reduce it to 0 or 1.
    for (const auto& k : kIntKeys) k.set(k.def + 42);
    S::SetContinueData("saved game text");
    S::SetTimeStamp(1700000000123LL);
    Reopen();
    for (const auto& k : kIntKeys) EXPECT_EQ(k.get(), k.def + 42) << k.key;
    EXPECT_EQ(S::GetContinueData(), "saved game text");
    EXPECT_EQ(S::GetTimeStamp(), 1700000000123LL);
}

TEST_F(SettingsTest, SoundSwitchedOffStaysOffAndZeroIsNotMistakenForMissing) {
    // The default is 1, so a getter that took 0 for "nothing stored" would switch the sound back
    // on.
    S::SetSound(0);
    EXPECT_EQ(S::GetSound(), 0);
    Reopen();
    EXPECT_EQ(S::GetSound(), 0);
}

TEST_F(SettingsTest, StarKeysAreSeparatePerLevelIndex) {
    // The value comes first and the level index second. Indexes 1 and 12 share a first digit, so a
    // clipped key would make them collide; index 2 is never set and reads the default 1.
    S::SetStar(3, 1);
    S::SetStar(0, 12);
    EXPECT_EQ(Prefs::GetInt("star1"), 3);
    EXPECT_EQ(Prefs::GetInt("star12"), 0);
    EXPECT_EQ(S::GetStar(1), 3);
    EXPECT_EQ(S::GetStar(12), 0);
    EXPECT_EQ(S::GetStar(2), 1);
}

TEST_F(SettingsTest, TimeStampKeepsTheFull64BitRangeAsDecimalText) {
    // 1 << 40 does not fit in 32 bits, and the two limits catch a parser that loses the last digit
    // or cannot take the lowest negative number.
    for (int64_t v : {int64_t{0}, int64_t{-5}, int64_t{1} << 40, std::numeric_limits<int64_t>::max(),
                      std::numeric_limits<int64_t>::min()}) {
        S::SetTimeStamp(v);
        EXPECT_EQ(Prefs::GetString("time_stamp"), std::to_string(v));
        EXPECT_EQ(S::GetTimeStamp(), v);
    }
}

TEST_F(SettingsTest, DamagedTimeStampReadsAsZeroWithOneLogLineAndIsKept) {
    // "12abc" and "1.5" begin with valid digits but must not read as 12 or 1, and the twenty nines
    // exceed the 64-bit range, so they must not be clamped to its limit.
    for (const char* bad : {"", "12abc", "abc", "99999999999999999999", "1.5"}) {
        SCOPED_TRACE(bad);
        // Emptied for each text, so the count of one below belongs to this single read.
        Log::ClearRecent();
        Prefs::SetString("time_stamp", bad);
        EXPECT_EQ(S::GetTimeStamp(), 0);
        EXPECT_EQ(Log::Recent().size(), 1u);
        EXPECT_TRUE(Log::Contains("time_stamp"));
        // Reading must not overwrite the damaged text with 0.
        EXPECT_EQ(Prefs::GetString("time_stamp"), bad);
    }
}
