// The cross-promotion pop-up: the catalogue read from remote text, the choice of entries, retiring a
// followed entry, and pictures downloaded from a loopback server (good ones and every kind of bad one).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "ServicesTestUtil.h"
#include "platform/Application.h"
#include "platform/Graphics.h"
#include "platform/ImageDecoder.h"
#include "platform/ImageDownload.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Scene.h"
#include "platform/UI.h"
#include "platform/sdl/JpegCodec.h"
#include "platform/sdl/PngCodec.h"
#include "services/Quelm_FBController.h"
#include "services/Quelm_SG.h"
#include "services/Quelm_SmartMoreAppHandler.h"
#include "services/TestMoreApp.h"
#include "state/Quelm_MainState.h"
#include "state/Quelm_Settings.h"
#include "support/AnalyticsLines.h"
#include "support/LoopbackHttpServer.h"

namespace {
using FB = Quelm_FBController;
using Handler = Quelm_SmartMoreAppHandler;
using Entries = std::vector<MoreApp::AdsItemType2>;

// Every byte takes shade, alpha included, so the picture is one flat colour and as transparent as
// it is dark. PngCodec writes to a path, so the bytes go through a temporary file that is read
// back and removed before returning. Callers pick a distinct width to recognise their picture
// later by its texture.
std::string PngBytes(int w, int h, uint8_t shade) {
    std::vector<uint8_t> rgba((size_t)w * h * 4, shade);
    auto path = std::filesystem::temp_directory_path() / ("moreapp-" + std::to_string(w) + "-" + std::to_string(shade) + ".png");
    std::string error;
    EXPECT_TRUE(PngCodec::Write(path.string(), w, h, rgba.data(), error)) << error;
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(path);
    return bytes;
}

// Borrows the JSON response to carry the body and changes only the content type. Whatever bytes
// are passed are announced as a PNG, so a refusal has to come from looking at the bytes.
LoopbackHttpServer::Response Picture(std::string bytes) {
    auto r = LoopbackHttpServer::Response::Json(std::move(bytes));
    r.contentType = "image/png";
    return r;
}

// Builds the remote text from name and family pairs. The name fixes both links: "S1" gets
// host/img/S1.png, which must match a key of the fixture's pictures to be served, and a store link
// ending in /S1, by which a retired entry is remembered.
std::string Catalogue(const std::string& host, const std::vector<std::pair<std::string, std::string>>& entries,
                      const std::string& extra = "") {
    nlohmann::json arr = nlohmann::json::array();
    for (const auto& [name, family] : entries)
        arr.push_back({{"app_name", name}, {"img_link", host + "/img/" + name + ".png"},
                       {"store_link", "https://nubra.example/store/" + name}, {"catalogue", family}});
    std::string s = nlohmann::json{{"smart_house_ads", arr}}.dump();
    (void)extra;
    return s;
}
}  // namespace

// ---- Reading the catalogue
TEST(MoreAppCatalogue, EntriesAreReadAsTheirTextFormAndBadInputKeepsWhatItMust) {
    Entries list;
    // The second entry gives a number for a text and texts for a number and a switch; the third
    // leaves nearly everything out.
    Handler::ParseJsonData(list, R"({"smart_house_ads":[
        {"app_name":"A","img_link":"http://x/a.png","store_link":"https://s/a","number_click":2,"catalogue":"f","overwrite":true},
        {"app_name":7,"number_click":"3","overwrite":"tRuE","extra":1},
        {"overwrite":"no"}]})");
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].title, "A");
    EXPECT_EQ(list[0].storeUrl, "https://s/a");
    EXPECT_EQ(list[0].numberClick, 2);
    EXPECT_TRUE(list[0].overwrite);
    EXPECT_EQ(list[1].title, "7");
    EXPECT_EQ(list[1].numberClick, 3);
    EXPECT_TRUE(list[1].overwrite);
    EXPECT_FALSE(list[2].overwrite);
    // Without number_click an entry counts as needing one tap.
    EXPECT_EQ(list[2].numberClick, 1);
    EXPECT_TRUE(list[2].storeUrl.empty());

    struct Case { const char* json; size_t kept; };
    // kept is the size expected when the parse starts from the three entries above. Text with no
    // usable array leaves those 3; once an array is found its entries replace them, up to the
    // first bad one, so x, bad, y gives 1 and an empty array gives 0.
    const Case cases[] = {
        {"", 3},                                                      // empty text: unchanged
        {"{not json", 3},                                             // unreadable: unchanged
        {R"({"other":[]})", 3},                                       // no array: unchanged
        {R"({"smart_house_ads":{}})", 3},                             // not an array: unchanged
        {R"({"smart_house_ads":[{"app_name":"x"},{"number_click":"two"},{"app_name":"y"}]})", 1},  // stops at the bad one
        {R"({"smart_house_ads":[{"app_name":"x"},5]})", 1},
        {R"({"smart_house_ads":[{"app_name":"x"},{"app_name":["y"]},{"app_name":"z"}]})", 1},  // a list for a text
        {R"({"smart_house_ads":[{"app_name":"x"},{"number_click":{"n":2}}]})", 1},
        {R"({"smart_house_ads":[]})", 0},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case, so that a case that shortens the list does not change what
        // the next one starts from.
        Entries l = list;
        Handler::ParseJsonData(l, c.json);
        EXPECT_EQ(l.size(), c.kept) << c.json;
    }

    // Breaks two limits at once: 5000 entries, and a first title of 5000 characters where the
    // others have three.
    nlohmann::json huge = nlohmann::json::array();
    for (int i = 0; i < 5000; ++i) huge.push_back({{"app_name", std::string(i == 0 ? 5000 : 3, 'n')}});
    Entries l;
    Handler::ParseJsonData(l, nlohmann::json{{"smart_house_ads", huge}}.dump());
    EXPECT_EQ(l.size(), Handler::kMaxEntries);
    EXPECT_TRUE(l[0].title.empty());  // a text over the cap is dropped, the entry kept
}

// ---- The pop-up in a running game
class MoreAppGame : public ::testing::Test {
protected:
    void SetUp() override {
        pictures[ "/img/Big.png"] = PngBytes(64, 32, 200);
        pictures["/img/S1.png"] = PngBytes(16, 16, 50);
        // The map is searched at each request, not copied here, so a test can add or erase a
        // picture while the server runs; a path that is not in it gets a 404.
        server = std::make_unique<LoopbackHttpServer>([this](const LoopbackHttpServer::Request& r) {
            auto it = pictures.find(r.path);
            if (it != pictures.end()) return Picture(it->second);
            return LoopbackHttpServer::Response::Status(404);
        });
        game = std::make_unique<TestGame>();
        ImageDecoder::Set(&ImageCodecs::Decode);
        handler = Handler::instance;
    }
    // The remote values are static and would hand this catalogue to the next test. The game goes
    // before the server, so the server it downloads from is there for as long as the game lives.
    void TearDown() override {
        FB::list_big_ads_value.clear();
        FB::list_small_ads_value.clear();
        game.reset();
        server.reset();
    }
    // Stands in for a fetched configuration: both texts are set first, because the handler reads
    // them during the call that follows.
    void Serve(const std::string& big, const std::string& small) {
        FB::list_big_ads_value = big;
        FB::list_small_ads_value = small;
        handler->GetInfoAdsFromFirebase();
    }
    AdsItem* Big() { return handler->bigAds; }
    // Request path to picture bytes. Declared before the server, whose callback reads it, so it is
    // also destroyed after it.
    std::map<std::string, std::string> pictures;
    std::unique_ptr<LoopbackHttpServer> server;
    std::unique_ptr<TestGame> game;
    // Not owned; taken from the handler's static instance once the game has been built.
    Handler* handler = nullptr;
};

TEST_F(MoreAppGame, AnEmptyCatalogueShowsNothingAtTheStartOfARun) {
    Prefs::SetInt(Quelm_Settings::IS_FIRST_STARTUP_APP_KEY, 1);
    Quelm_SG::Instant()->SetTimePlay();
    // The switch is on, so the empty catalogue is what has to keep the pop-up away.
    FB::display_home_ads_value = true;
    FB::display_intertitial_ads_value = false;  // no ad to stand in for either
    game->StepSeconds(6);                     // the delayed first read found nothing
    EXPECT_FALSE(handler->isLoaded);
    Quelm_SG::Instant()->ShowMoreApp();
    EXPECT_FALSE(handler->SmartMoreApp->activeSelf());
    EXPECT_EQ(Quelm_MainState::state, Quelm_MainState::State::Ingame);
}

TEST_F(MoreAppGame, ThePopUpShowsServedEntriesWithTheirPicturesAndRetiresAFollowedOne) {
    std::string host = server->Url("");
    std::string big = Catalogue(host, {{"Big", "f1"}});
    // Two small entries of the big one's family (one with overwrite) and one of another family.
    nlohmann::json smalls = nlohmann::json::parse(Catalogue(host, {{"S1", "f2"}, {"S2", "f1"}, {"S3", "f1"}}));
    // Catalogue() writes neither field, so they are added by position: index 2 is S3, allowed
    // beside the big entry of its own family f1, and index 0 is S1, which now needs two taps. S2
    // keeps the defaults.
    smalls["smart_house_ads"][2]["overwrite"] = "True";
    smalls["smart_house_ads"][0]["number_click"] = 2;
    Serve(big, smalls.dump());
    ASSERT_TRUE(handler->isLoaded);
    ASSERT_TRUE(handler->CheckToShowSmartMoreApp());

    handler->ShowSmartMoreApp();
    // The picture comes over a real connection, so the wait is for a condition and not for a
    // number of game seconds. Width 64 is that of the served Big.png and tells it from what the
    // slot showed before.
    ASSERT_TRUE(ServicesTest::StepUntilReal(*game, [&] { return Big()->AppImage->sprite && Big()->AppImage->sprite->texture->width == 64; }));
    game->StepSeconds(2.1f);
    EXPECT_EQ(Big()->AppTitle, "Big");
    EXPECT_FALSE(Big()->Loading->activeSelf());
    std::vector<std::string> titles;
    for (AdsItem* s : handler->listSmallAds) titles.push_back(s->AppTitle);
    // Sorted because the order of the slots is not part of the rule. Three slots and two eligible
    // entries leave one title empty, which sorts first.
    std::sort(titles.begin(), titles.end());
    EXPECT_EQ(titles, (std::vector<std::string>{"", "S1", "S3"}));  // S2: same family, no overwrite
    EXPECT_TRUE(AnalyticsLines::Contains(game->dataDir(), "event show_more_app"));

    // S1 needs two taps; the second retires it.
    AdsItem* s1 = nullptr;
    for (AdsItem* s : handler->listSmallAds)
        if (s->AppTitle == "S1") s1 = s;
    ASSERT_TRUE(s1);
    // The first tap makes the count 1 of 2, so the retired list stays empty. The second makes it 2
    // and adds the store link followed by a semicolon; the count itself is kept in Prefs under the
    // link.
    s1->ImageClick();
    EXPECT_EQ(Prefs::GetString(AdsItem::LIST_MORE_APP_CLICKED_KEY, ""), "");
    s1->ImageClick();
    EXPECT_EQ(Prefs::GetString(AdsItem::LIST_MORE_APP_CLICKED_KEY, ""), "https://nubra.example/store/S1;");
    EXPECT_EQ(Prefs::GetInt("https://nubra.example/store/S1", 0), 2);
    game->Step(2);
    EXPECT_TRUE(AnalyticsLines::Contains(game->dataDir(), "event click_more_app app_link=https://nubra.example/store/S1"));
    EXPECT_TRUE(AnalyticsLines::Contains(game->dataDir(), "event click_more_app app_title=S1"));

    // Shown again: S1 is never offered.
    for (int round = 0; round < 5; ++round) {
        // Several loads, because the retirement has to hold each time the slots are filled again,
        // not just the first time.
        handler->LoadSmartMoreApp();
        game->StepSeconds(2.1f);
        for (AdsItem* s : handler->listSmallAds) EXPECT_NE(s->AppStoreUrl, "https://nubra.example/store/S1");
    }

    // Every entry retired: nothing left to offer.
    Prefs::SetString(AdsItem::LIST_MORE_APP_CLICKED_KEY,
                     "https://nubra.example/store/Big;https://nubra.example/store/S1;https://nubra.example/store/S2;"
                     "https://nubra.example/store/S3;");
    // The list written above has the form the taps leave, each link closed by a semicolon, and
    // names all four entries.
    EXPECT_FALSE(handler->CheckToShowSmartMoreApp());
}

// Bad pictures: the slot keeps its previous picture, the reason is logged, frames keep going.
TEST_F(MoreAppGame, AFailedPictureKeepsTheSlotsPreviousOne) {
    std::string host = server->Url("");
    Serve(Catalogue(host, {{"Big", "f"}}), Catalogue(host, {{"S1", "g"}}));
    handler->ShowSmartMoreApp();
    ASSERT_TRUE(ServicesTest::StepUntilReal(*game, [&] { return Big()->AppImage->sprite && Big()->AppImage->sprite->texture->width == 64; }));
    // A good picture has to be in place first: the cases below compare this pointer, so even an
    // equal picture made anew would fail them.
    Sprite* before = Big()->AppImage->sprite;

    std::string huge = PngBytes(8, 8, 1);
    // Still starts as a real PNG, but is padded to 3 MiB (3 x 1048576 bytes), so its size is what
    // is wrong with it.
    huge.resize(3u << 20, 'x');
    std::string declared = PngBytes(8, 8, 1);  // width and height in the header say 20000
    // A PNG header holds the width at bytes 16 to 19 and the height at 20 to 23, high byte first.
    // 20000 is 0x4E20, so each becomes 00 00 4E 20. The data behind it is still 8x8, so the
    // refusal has to come from the declared size.
    for (int at : {16, 20}) {
        declared[at] = 0; declared[at + 1] = 0; declared[at + 2] = (char)(20000 >> 8); declared[at + 3] = (char)(20000 & 0xff);
    }
    struct Case { const char* name; LoopbackHttpServer::Response response; const char* reason; };
    std::vector<Case> cases = {
        {"Huge", Picture(huge), ""},
        {"Declared", Picture(declared), "20000x20000"},
        {"Text", Picture("<html>not a picture</html>"), "not a PNG or JPEG"},
        {"Missing", LoopbackHttpServer::Response::Status(404), ""},
    };
    for (auto& c : cases) {
        // Only the body of the case's response is used; the fixture's server wraps it again. For
        // Missing the entry is erased on the next line, and the 404 comes from the failed lookup.
        pictures["/img/" + std::string(c.name) + ".png"] = c.response.body;
        if (std::string(c.name) == "Missing") pictures.erase("/img/Missing.png");
        handler->adsinfo.smart_more_app.list_big_ad = {};
        Serve(Catalogue(host, {{c.name, "f"}}), Catalogue(host, {{"S1", "g"}}));
        // Cleared just before the load, so the lines found below belong to this case and not to an
        // earlier picture.
        Log::ClearRecent();
        handler->LoadSmartMoreApp();
        // A failed picture changes nothing on the slot that could be waited for, so the log line
        // naming its address marks the end of the attempt.
        ASSERT_TRUE(ServicesTest::StepUntilReal(*game, [&] { return Log::Contains(std::string("picture ") + host + "/img/" + c.name); }))
            << c.name;
        EXPECT_TRUE(Log::Contains(c.reason)) << c.name;
        EXPECT_EQ(Big()->AppImage->sprite, before) << c.name;
    }
    // The case above asks for no particular reason for Huge, so the limit is checked here on the
    // same bytes: 3 MiB against 2 MiB.
    EXPECT_TRUE(ImageDownload::CheckBytes(std::vector<uint8_t>(huge.begin(), huge.end())).find("2 MiB") != std::string::npos);
}

TEST_F(MoreAppGame, AStalledPictureServerDoesNotStopFrames) {
    LoopbackHttpServer stalled([](const LoopbackHttpServer::Request&) { return LoopbackHttpServer::Response::Hang(); });
    std::string host = stalled.Url("");
    Serve(Catalogue(host, {{"Big", "f"}}), Catalogue(host, {{"S1", "g"}}));
    Sprite* before = Big()->AppImage->sprite;
    handler->ShowSmartMoreApp();
    // Measured on the wall clock, since game time advances by the step however long a frame takes.
    // A frame that waited for the picture would use up the three seconds.
    auto start = std::chrono::steady_clock::now();
    game->Step(120);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
    game->StepSeconds(2.1f);
    EXPECT_EQ(Big()->AppTitle, "Big");  // the slot is usable while its picture is still on the way
    EXPECT_EQ(Big()->AppImage->sprite, before);
}

// The pop-up's own screen: shown 3.6 s after the screen is first enabled when the catalogue is loaded,
// once per run unless asked for every time; back closes it, then quits.
TEST_F(MoreAppGame, ItsOwnScreenShowsThePopUpOnceAndTheBackKeyClosesItThenQuits) {
    std::string host = server->Url("");
    Serve(Catalogue(host, {{"Big", "f"}}), Catalogue(host, {{"S1", "g"}}));
    ASSERT_TRUE(handler->isLoaded);
    // Builds a new screen around the handler's pop-up, as if the screen were opened again in the
    // same run.
    auto screen = [&](bool many) {
        TestMoreApp* t = nullptr;
        game->scene().Build([&](Scene& s) {
            t = s.CreateObject("MoreAppScreen")->AddComponent<TestMoreApp>();
            t->moreAppView = handler->SmartMoreApp;
            t->allowMoreAppAppearManyTime = many;
        });
        return t;
    };
    struct Case { bool many; bool shows; };
    // The order matters. The first screen uses up the one showing, the second is a new object and
    // still shows nothing, so the memory outlives the screen, and the third shows because it is
    // allowed many times.
    for (Case c : {Case{false, true}, Case{false, false}, Case{true, true}}) {
        handler->SmartMoreApp->SetActive(false);
        TestMoreApp* t = screen(c.many);
        // 3.4 s is just short of the 3.6 s delay and the further 0.3 s makes 3.7 s, just past it.
        game->StepSeconds(3.4f);
        EXPECT_FALSE(handler->SmartMoreApp->activeSelf());
        game->StepSeconds(0.3f);
        EXPECT_EQ(handler->SmartMoreApp->activeSelf(), c.shows) << c.many;
        // Removed so that an earlier screen cannot open the pop-up during the next case.
        game->scene().Destroy(t->gameObject);
    }
    // The last case left the pop-up open, which the first back press below needs.
    TestMoreApp* t = screen(false);
    FrameInput back;
    back.back = true;
    Input::SetFrame(back);
    // Update is called by hand without stepping the game, so the same back press is seen twice:
    // the first call finds the pop-up open and closes it, the second finds it closed and asks to
    // quit.
    t->Update();
    EXPECT_FALSE(handler->SmartMoreApp->activeSelf());
    EXPECT_FALSE(Application::quitRequested());
    t->Update();
    EXPECT_TRUE(Application::quitRequested());
    // Input and the quit request are global, so both are put back for the tests that follow.
    Input::SetFrame(FrameInput{});
    Application::ResetQuit();
}

TEST_F(MoreAppGame, AnEntryWithoutAStoreLinkLogsOnlyItsTitleWhenTapped) {
    std::string host = server->Url("");
    nlohmann::json small = nlohmann::json::parse(Catalogue(host, {{"S1", "g"}}));
    // Removed altogether rather than left blank; a missing link is read as an empty text.
    small["smart_house_ads"][0].erase("store_link");
    Serve(Catalogue(host, {{"Big", "f"}}), small.dump());
    handler->ShowSmartMoreApp();
    game->StepSeconds(2.1f);
    AdsItem* slot = nullptr;
    for (AdsItem* s : handler->listSmallAds)
        if (s->AppTitle == "S1") slot = s;
    ASSERT_TRUE(slot);
    slot->ImageClick();
    game->Step(2);
    EXPECT_TRUE(Application::OpenedUrls().empty());
    EXPECT_TRUE(AnalyticsLines::Contains(game->dataDir(), "event click_more_app app_title=S1"));
    EXPECT_FALSE(AnalyticsLines::ContainsPrefix(game->dataDir(), "event click_more_app app_link"));
    // One tap is all this entry needs by default, yet nothing is retired: the list records store
    // links, and there is none to record.
    EXPECT_TRUE(Prefs::GetString(AdsItem::LIST_MORE_APP_CLICKED_KEY, "").empty());
}
