// The game's own files: found next to the executable, and the only file:// addresses it may open.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "EngineTestUtil.h"
#include "platform/Application.h"
#include "platform/GameFiles.h"

namespace fs = std::filesystem;

TEST(GameFiles, TheTestProgramFindsTheBuildsDataFolderWithThePrivacyPage) {
    GameFiles::SetDir("");
    ASSERT_FALSE(GameFiles::Dir().empty());
    EXPECT_TRUE(fs::is_regular_file(GameFiles::Path("privacy.html")));
    EXPECT_EQ(GameFiles::Url("privacy.html"), "file://" + GameFiles::Dir() + "/privacy.html");
    EXPECT_EQ(GameFiles::Url("no-such-file.html"), "");
}

TEST(GameFiles, OnlyExistingFilesInsideTheFolderAreOpenable) {
    std::string root = FreshDir("gamefiles");
    fs::create_directories(root + "/share/nubra/docs");
    fs::create_directories(root + "/share/nubra2");
    fs::create_directories(root + "/home");
    for (const char* f : {"/share/nubra/privacy.html", "/share/nubra/docs/a.html", "/share/nubra2/x.html", "/home/secret.txt"})
        std::ofstream(root + f) << "x";
    fs::create_symlink(root + "/home/secret.txt", root + "/share/nubra/link.txt");
    fs::create_symlink(root + "/share/nubra/privacy.html", root + "/home/into.html");
    GameFiles::SetDir(root + "/share/nubra");
    const std::string g = "file://" + root + "/share/nubra";

    struct Case {
        std::string url;
        bool openable;
    } cases[] = {
        {g + "/privacy.html", true},
        {g + "/docs/a.html", true},
        {"file://" + root + "/home/into.html", true},  // a link from outside that lands on a game file
        {g + "/missing.html", false},
        {g + "/docs", false},                              // a folder is not a page
        {g + "/../../home/secret.txt", false},
        {g + "/link.txt", false},                          // a link inside that leads out
        {"file://" + root + "/share/nubra2/x.html", false},  // shares the folder's name as a prefix
        {g + "/%2e%2e/%2e%2e/home/secret.txt", false},
        {g + "/privacy.html?x=1", false},
        {"file://localhost" + root + "/share/nubra/privacy.html", false},
        {"file:" + root + "/share/nubra/privacy.html", false},
        {"file:///etc/passwd", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GameFiles::Owns(c.url), c.openable) << c.url;
        EXPECT_EQ(Application::IsOpenableUrl(c.url), c.openable) << c.url;
    }
    EXPECT_TRUE(Application::IsOpenableUrl("https://example.org/"));  // the web schemes are unchanged
    GameFiles::SetDir("");
    fs::remove_all(root);
}
