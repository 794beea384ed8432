// The game-over row of other games: built from remote text (shuffled, one icon per game type), shown by
// the remote switch only with icons, turned on at later game overs, scrolled by drag and wheel, tapped.
#include <gtest/gtest.h>

#include <set>

#include "../shell/ShellTestUtil.h"
#include "ServicesTestUtil.h"
#include "platform/Application.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/UI.h"
#include "presentation/HorizontalScroll.h"
#include "presentation/Quelm_EffectIcon.h"
#include "services/Quelm_AdsManager.h"
#include "services/Quelm_FBController.h"
#include "services/Quelm_ItemListView.h"
#include "services/Quelm_ListViewAds.h"
#include "shell/Quelm_LostScript.h"
#include "state/Quelm_Settings.h"
#include "support/AnalyticsLines.h"

namespace {
using FB = Quelm_FBController;

struct Icon {
    std::string name, type;
    bool store = true;
};

std::string Row(const std::vector<Icon>& icons) {
    nlohmann::json arr = nlohmann::json::array();
    for (const Icon& i : icons) {
        nlohmann::json e = {{"app_name", i.name}};
        if (!i.type.empty()) e["type_app"] = i.type;
        if (i.store) e["store_link"] = "https://nubra.example/store/" + i.name;
        arr.push_back(e);
    }
    return nlohmann::json{{"list_view_ads", arr}}.dump();
}

class ListViewAds : public ::testing::Test {
protected:
    void SetUp() override {
        game = std::make_unique<TestGame>();
        list = game->lost()->listAds;
        ASSERT_NE(list, nullptr);
        Application::SetUrlOpener([](const std::string&) { return true; });
    }
    void TearDown() override {
        FB::list_view_ads_value.clear();
        FB::display_list_view_ads_value = false;
        game.reset();
    }
    void Build(const std::string& json) {
        list->JsonData = json;
        list->LoadAdsFromFirebase();
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (auto* i : list->listViewAds) out.push_back(i->app_name);
        return out;
    }
    float ContentWidth() const { return list->m_RectContentHorizontal->sizeDelta.x; }
    Vector2 Pos(size_t k) const { return list->listViewAds[k]->gameObject->rect()->anchoredPosition; }
    void EndGame() {
        game->lost()->GameOver(false);
        game->StepSeconds(2.5f);
    }
    std::unique_ptr<TestGame> game;
    Quelm_ListViewAds* list = nullptr;
};
}  // namespace

TEST_F(ListViewAds, OneIconPerGameTypeInShuffledOrder) {
    // Five elements, two of one type: four icons whatever the order, the width ending at 845.
    std::string json = Row({{"A", "puzzle"}, {"B", "race"}, {"C", "puzzle"}, {"D", ""}, {"E", "cards"}});
    std::set<std::vector<std::string>> orders;
    for (int round = 0; round < 12; ++round) {
        Build(json);
        std::vector<std::string> names = Names();
        ASSERT_EQ(names.size(), 4u);
        EXPECT_EQ(ContentWidth(), 845);
        int puzzles = 0;
        for (auto* i : list->listViewAds) puzzles += i->type_app == "puzzle";
        EXPECT_EQ(puzzles, 1);
        EXPECT_NE(std::find(names.begin(), names.end(), "D"), names.end());  // no type: an icon of its own
        for (size_t k = 0; k < names.size(); ++k) {
            EXPECT_EQ(Pos(k).x, 100 + 210.f * k);
            auto* pulse = list->listViewAds[k]->GetComponent<Quelm_EffectIcon>();
            ASSERT_TRUE(pulse);
            EXPECT_EQ(pulse->delayStart, (float)(k % 4) + 1);
        }
        orders.insert(names);
        game->Step();
    }
    EXPECT_GT(orders.size(), 3u);  // the order is shuffled at every build
    // Only the icons of the last build remain in the scene.
    game->Step();
    std::vector<Quelm_ItemListView*> live;
    list->m_RectContentHorizontal->gameObject->GetComponentsInChildren(live, true);
    EXPECT_EQ(std::count_if(live.begin(), live.end(), [](auto* i) { return !i->gameObject->destroyed(); }), 4);
}

TEST_F(ListViewAds, BadCatalogueTextKeepsOrCutsTheRowAsItMust) {
    Build(Row({{"A", "a"}, {"B", "b"}}));
    ASSERT_EQ(list->listViewAds.size(), 2u);
    struct Case { std::string json; size_t icons; const char* log; };
    nlohmann::json huge = nlohmann::json::array();
    for (int i = 0; i < 5000; ++i) huge.push_back({{"app_name", std::to_string(i)}});
    const Case cases[] = {
        {"{broken", 2, "not readable JSON"},
        {R"({"other":[]})", 2, ""},
        {R"({"list_view_ads":{"a":1}})", 2, "not an array"},
        {R"([1,2])", 2, ""},
        {R"({"list_view_ads":[]})", 0, ""},
        // An element that is not an object ends the row; the icons before it stay.
        {R"({"list_view_ads":[{"app_name":"x","type_app":"t"},7,{"app_name":"y","type_app":"t"}]})", 99, "not an object"},
        {R"({"list_view_ads":[{"app_name":"x","type_app":"t"},{"img_link":[[1]]}]})", 99, "not an object of texts"},
        {"{\"list_view_ads\":[" + std::string(100, '[') + std::string(100, ']') + "]}", 2, "nested deeper than 8"},
        {nlohmann::json{{"list_view_ads", huge}}.dump(), Quelm_ListViewAds::kMaxIcons, "only the first 64"},
    };
    for (const Case& c : cases) {
        Build(Row({{"A", "a"}, {"B", "b"}}));
        Log::ClearRecent();
        Build(c.json);
        if (c.icons != 99) {
            EXPECT_EQ(list->listViewAds.size(), c.icons) << c.json.substr(0, 60);
        } else {
            EXPECT_LE(list->listViewAds.size(), 1u);
        }
        if (*c.log) {
            EXPECT_TRUE(Log::Contains(c.log)) << c.json.substr(0, 60);
        }
        game->Step();
    }
    // Values in their text form; a text over the cap leaves its field empty; missing keys stay empty.
    Build(R"({"list_view_ads":[{"app_name":12,"type_app":3,"store_link":")" + std::string(3000, 's') + R"("},{}]})");
    ASSERT_EQ(list->listViewAds.size(), 2u);
    for (auto* i : list->listViewAds) {
        EXPECT_TRUE(i->url_store.empty());
        EXPECT_TRUE(i->url_image.empty());
        if (!i->type_app.empty()) {
            EXPECT_EQ(i->type_app, "3");
            EXPECT_EQ(i->app_name, "12");
        }
    }
}

TEST_F(ListViewAds, TheRowIsBuiltTenSecondsAfterStartAndAfterAQualifyingReturn) {
    FB::list_view_ads_value = Row({{"A", "a"}});
    // The fixture's start ran a few frames; the load step falls due at 10 s.
    game->StepSeconds(8.5f);
    EXPECT_TRUE(list->listViewAds.empty());
    game->StepSeconds(2.f);
    EXPECT_EQ(Names(), std::vector<std::string>{"A"});
    EXPECT_EQ(list->JsonData, FB::list_view_ads_value);

    // A return from the background loads again, 10 s later, with a network and no full-screen ad just shown.
    struct Case { NetworkReachability net; bool justAd; bool loads; };
    for (Case c : {Case{NetworkReachability::NotReachable, false, false}, Case{NetworkReachability::ReachableViaLocalAreaNetwork, true, false},
                   Case{NetworkReachability::ReachableViaCarrierDataNetwork, false, true}}) {
        Application::internetReachability = c.net;
        Quelm_AdsManager::justShowInters = c.justAd;
        game->Background();
        game->Foreground();
        game->Step();
        Quelm_AdsManager::justShowInters = false;
        Log::ClearRecent();
        game->StepSeconds(9.5f);
        EXPECT_FALSE(Log::Contains("ListViewAds"));
        game->StepSeconds(1);
        EXPECT_EQ(Log::Contains("ListViewAds"), c.loads) << (int)c.net << c.justAd;
    }
    Application::internetReachability = NetworkReachability::ReachableViaLocalAreaNetwork;
}

TEST_F(ListViewAds, TheSwitchShowsTheRowOnlyWithIconsAndLaterGameOversTurnItOn) {
    GameObject* row = game->lost()->listViewAdsPannel;
    struct Case { bool on; bool icons; bool shown; };
    for (Case c : {Case{false, true, false}, Case{true, false, false}, Case{true, true, true}}) {
        FB::display_list_view_ads_value = c.on;
        Build(c.icons ? Row({{"A", "a"}, {"B", "b"}, {"C", "c"}}) : Row({}));
        game->lost()->GameOver(false);
        EXPECT_EQ(row->activeSelf(), c.shown) << c.on << c.icons;
        game->StepSeconds(2.5f);
        game->lost()->TryAgainButton();
        game->StepSeconds(1);
    }
}

TEST_F(ListViewAds, EveryGameOverAfterTheFirstTurnsTheRowOnByFourAndBackToItsStart) {
    FB::display_list_view_ads_value = true;
    std::vector<Icon> icons;
    for (char c = 'A'; c <= 'J'; ++c) icons.push_back({std::string(1, c), std::string(1, c)});
    Build(Row(icons));
    const size_t n = list->listViewAds.size();
    ASSERT_EQ(n, 10u);
    std::vector<Vector2> before;
    for (size_t k = 0; k < n; ++k) before.push_back(Pos(k));

    EndGame();  // the first game over of the run leaves the row alone
    for (size_t k = 0; k < n; ++k) EXPECT_EQ(Pos(k).x, before[k].x);
    list->scroll->SetPosition(-500);
    EXPECT_EQ(list->scroll->position(), -500);
    game->lost()->TryAgainButton();
    game->StepSeconds(1);

    EndGame();
    for (size_t k = 0; k < n; ++k) EXPECT_EQ(Pos(k).x, before[(k + 4) % n].x) << k;
    EXPECT_EQ(list->scroll->position(), 0);

    // Three icons: icon 0 takes the place of icon 1, 1 of 2, 2 of 0.
    Build(Row({{"A", "a"}, {"B", "b"}, {"C", "c"}}));
    std::vector<float> x3{Pos(0).x, Pos(1).x, Pos(2).x};
    list->ResetPositionListViewAds();
    EXPECT_EQ(Pos(0).x, x3[1]);
    EXPECT_EQ(Pos(1).x, x3[2]);
    EXPECT_EQ(Pos(2).x, x3[0]);
}

TEST_F(ListViewAds, DragAndWheelScrollTheStripAndOnlyATapOpensTheStore) {
    FB::display_list_view_ads_value = true;
    std::vector<Icon> icons;
    for (char c = 'A'; c <= 'H'; ++c) icons.push_back({std::string(1, c), std::string(1, c), c != 'A' && c != 'B'});
    Build(Row(icons));
    EndGame();
    ASSERT_TRUE(game->lost()->listViewAdsPannel->activeInHierarchy());
    HorizontalScroll* scroll = list->scroll;
    GameObject* strip = scroll->gameObject;
    const float scale = strip->rect()->canvas()->scaleFactor();
    Vector2 mid = CentreOf(strip);

    // A drag to the left moves the content with the finger, and its release opens nothing.
    game->PressAtScreen(mid);
    for (int i = 1; i <= 10; ++i) game->MoveToScreen({mid.x - 40.f * scale * i, mid.y});
    float dragged = scroll->position();
    EXPECT_NEAR(dragged, -400 + scroll->dragThreshold, 40);
    game->ReleaseAtScreen({mid.x - 400 * scale, mid.y});
    game->Step(kTapActionFrames + 20);
    EXPECT_TRUE(Application::OpenedUrls().empty());
    EXPECT_LE(scroll->position(), dragged);  // it glides on a little, never back

    // Far past the end: held at the last icon.
    game->PressAtScreen(mid);
    for (int i = 1; i <= 20; ++i) game->MoveToScreen({mid.x - 200.f * scale * i, mid.y});
    game->ReleaseAtScreen({mid.x - 4000 * scale, mid.y});
    game->StepSeconds(1);
    const float viewW = strip->rect()->size().x;
    EXPECT_FLOAT_EQ(scroll->position(), viewW - ContentWidth() - 2 * scroll->padding);
    EXPECT_FLOAT_EQ(scroll->position(), scroll->MinPosition());

    // The wheel goes back towards the start, one icon per step, and stops there.
    float end = scroll->position();
    game->MoveToScreen(mid);
    game->backend().Wheel(2);
    game->StepSeconds(0.5f);
    EXPECT_NEAR(scroll->position(), end + 420, 1);
    game->backend().Wheel(100);
    game->StepSeconds(0.5f);
    EXPECT_EQ(scroll->position(), 0);

    // With reduced motion a wheel step is taken at once.
    Quelm_Settings::SetReducedMotion(true);
    game->backend().Wheel(-1);
    game->Step();
    EXPECT_EQ(scroll->position(), -210);
    game->backend().Wheel(1);
    game->Step();
    EXPECT_EQ(scroll->position(), 0);
    Quelm_Settings::SetReducedMotion(false);

    // The keyboard's ring on an icon at the edge brings it and its neighbour into view, and back.
    auto ring = scroll->focused;
    Quelm_ItemListView* last = list->listViewAds.back();
    scroll->focused = [last] { return last->gameObject; };
    game->StepSeconds(1);
    EXPECT_EQ(scroll->position(), scroll->MinPosition());
    Quelm_ItemListView* first = list->listViewAds.front();
    scroll->focused = [first] { return first->gameObject; };
    game->StepSeconds(1);
    EXPECT_EQ(scroll->position(), 0);
    scroll->focused = ring;

    // Icons beyond the strip's edge are faded out and take no touch.
    for (auto* i : list->listViewAds) {
        auto* g = i->GetComponent<CanvasGroup>();
        ASSERT_TRUE(g);
        float x = i->gameObject->rect()->anchoredPosition.x + scroll->padding;
        if (x > viewW + 100) {
            EXPECT_EQ(g->alpha, 0) << i->app_name;
        }
        if (x < viewW - 100) {
            EXPECT_EQ(g->alpha, 1) << i->app_name;
        }
    }

    // A tap on a visible icon with a link: two events and the store page.
    Quelm_ItemListView* withLink = nullptr;
    Quelm_ItemListView* withoutLink = nullptr;
    for (auto* i : list->listViewAds) {
        if (i->gameObject->rect()->anchoredPosition.x > viewW - 100) continue;
        if (!i->url_store.empty() && !withLink) withLink = i;
        if (i->url_store.empty() && !withoutLink) withoutLink = i;
    }
    ASSERT_TRUE(withLink);
    game->PressAtScreen(CentreOf(withLink->gameObject));
    game->ReleaseAtScreen(CentreOf(withLink->gameObject));
    game->Step(kTapActionFrames + 2);
    ASSERT_EQ(Application::OpenedUrls().size(), 1u);
    EXPECT_EQ(Application::OpenedUrls()[0], withLink->url_store);
    EXPECT_TRUE(AnalyticsLines::Contains(game->dataDir(), "event click_list_view_ads app_name=" + withLink->app_name));
    EXPECT_TRUE(AnalyticsLines::Contains(game->dataDir(), "event click_list_view_ads url_store=" + withLink->url_store));
    // Without a link: nothing opened, nothing logged.
    if (withoutLink) {
        withoutLink->IconClick();
        game->Step(2);
        EXPECT_EQ(Application::OpenedUrls().size(), 1u);
        EXPECT_FALSE(AnalyticsLines::Contains(game->dataDir(), "event click_list_view_ads app_name=" + withoutLink->app_name));
    }
}

TEST_F(ListViewAds, TheKeyboardRingWalksOnToIconsOutsideTheStrip) {
    FB::display_list_view_ads_value = true;
    std::vector<Icon> icons;
    for (char c = 'A'; c <= 'J'; ++c) icons.push_back({std::string(1, c), std::string(1, c)});
    Build(Row(icons));
    EndGame();
    game->StepSeconds(1);
    HorizontalScroll* scroll = list->scroll;
    ASSERT_EQ(scroll->position(), 0);
    // Tab walks the panel's controls row by row; the strip follows the ring along the row.
    for (int i = 0; i < 40 && scroll->position() > scroll->MinPosition() + 1; ++i) {
        game->backend().PressKey(Key::Tab);
        game->StepSeconds(0.4f);
    }
    EXPECT_NEAR(scroll->position(), scroll->MinPosition(), 1);
}
