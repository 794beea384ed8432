/*
 * Turns a fixed table of seven games into one JSON configuration text and the list of pictures its
 * image links name. Each catalogue entry gets its link from the picture lambda, which draws a
 * picture the first time its path comes up, so links and pictures grow together. The finished
 * lists are then dumped to strings and wrapped as parameter values.
 */
#include "content/DemoCatalogue.h"

#include <nlohmann/json.hpp>

#include "content/AppIcon.h"

namespace DemoCatalogue {
namespace {

struct Game {
    const char* name;
    const char* slug;
    const char* type;  // two puzzles: the row keeps only one of them
    // Picks the drawing. Two games may share a number, as 2 is here, because pictures are told
    // apart by slug.
    int variant;
};
constexpr Game kGames[] = {
    {"Hexa Drift", "hexa-drift", "puzzle", 0},  {"Stack Lanes", "stack-lanes", "arcade", 1},
    {"Color Burrow", "color-burrow", "puzzle", 2}, {"Tile Garden", "tile-garden", "casual", 3},
    {"Orbit Nine", "orbit-nine", "space", 4},   {"Pocket Rally", "pocket-rally", "race", 5},
    {"Word Lantern", "word-lantern", "word", 2},
};

std::string Store(const Game& g) { return std::string("https://nubra.example/store/") + g.slug; }

}  // namespace

Catalogue Build(const std::string& base) {
    using Json = nlohmann::json;
    Catalogue out;
    auto picture = [&](const Game& g, bool wide, bool jpeg) {
        std::string path = std::string("/img/") + g.slug + (wide ? "-wide" : "") + (jpeg ? ".jpg" : ".png");
        // The path is the key, so a game listed twice is drawn once: hexa-drift.png serves both
        // the small list and the row.
        for (const Picture& p : out.pictures)
            if (p.path == path) return base + path;
        out.pictures.push_back({path, wide ? Art::GamePicture(760, 380, g.variant) : Art::GamePicture(256, 256, g.variant), jpeg});
        return base + path;
    };
    auto entry = [&](const Game& g, const char* family, bool wide, bool jpeg) {
        return Json{{"app_name", g.name}, {"img_link", picture(g, wide, jpeg)}, {"store_link", Store(g)},
                    {"catalogue", family}, {"number_click", 2}};
    };
    // Two big entries (one a JPEG); four small ones, one of the first big entry's family.
    Json big = Json::array({entry(kGames[0], "hexa", true, true), entry(kGames[1], "stack", true, false)});
    Json small = Json::array({entry(kGames[2], "burrow", false, false), entry(kGames[3], "garden", false, true),
                              entry(kGames[4], "orbit", false, false), entry(kGames[0], "hexa", false, false)});
    Json row = Json::array();
    // Only Tile Garden has variant 3, so its row link reuses the JPEG from the small list.
    for (const Game& g : kGames)
        row.push_back({{"app_name", g.name}, {"img_link", picture(g, false, g.variant == 3)}, {"store_link", Store(g)},
                       {"type_app", g.type}});

    Json params = Json::object();
    // Values are strings, so a list passed in is JSON inside JSON and its reader has to parse
    // twice.
    auto put = [&](const char* key, const std::string& value) { params[key] = {{"defaultValue", {{"value", value}}}}; };
    put("list_big_ads", Json{{"smart_house_ads", big}}.dump());
    put("list_small_ads", Json{{"smart_house_ads", small}}.dump());
    put("list_view_ads", Json{{"list_view_ads", row}}.dump());
    put("display_list_view_ads", "TRUE");
    put("display_home_ads", "TRUE");
    put("home_ads_ratio", "1");
    put("mobile_network_ads_ratio", "0");  // a return to the game offers the pop-up, never an ad
    out.config = Json{{"parameters", params}}.dump(2);
    return out;
}

}  // namespace DemoCatalogue
