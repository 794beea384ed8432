/*
 * Turns a table of packed colours into the theme asset and paints gradient backdrops from it. The
 * themes are registered as a maker function under DataSource's path, and each backdrop build
 * registers them first, so the lookup that follows has an asset to find. A backdrop is one object
 * with a quad whose two colours come from the theme in use, from a theme picked by index, or from
 * the art kit's fixed colours when there is no such theme. The frame-time overlay at the end
 * shares no state with the backdrops.
 */
#include "content/Backdrop.h"

#include "content/Art.h"
#include "platform/Graphics.h"
#include "platform/Scene.h"
#include "presentation/BgQuadMesh.h"
#include "presentation/ColourTheme.h"
#include "presentation/DataSource.h"
#include "presentation/FPSDisplay.h"
#include "presentation/FitToView.h"

namespace {
// Theme 0 is the game's own night blue. Every theme keeps empty places dark, so the drag shadow and the
// clear preview stand out from them as the colour-vision checks ask; the high-contrast one takes them to
// black for 4.5:1 and more.
struct Look {
    const char* name;
    const char* label;
    uint32_t top, bottom, line, star;
    uint32_t board, squareA, squareB, place, cardTop, cardBottom, cardRim, score;
    uint32_t menuTop = 0, menuBottom = 0;  // 0, 0: the backdrop's own colours
};
// Row order is the theme index that callers pass, so a new row belongs at the end. Values are
// positional and follow the fields of Look; only the Daylight row fills the last two, the menu
// colours.
constexpr Look kLooks[] = {
    {"night", "Night", 0x1D2B5E, 0x0E1536, 0x3A4C8C, 0xF5C542, 0x15204A, 0x2A3A78, 0x223068, 0x1F2B5C, 0x2B3D82, 0x1B2860,
     0x44579E, 0xFFFFFF},
    {"dusk", "Dusk", 0x2B1D5E, 0x150E36, 0x5A3C8C, 0xF59E42, 0x1F1547, 0x3A2A78, 0x302268, 0x261D55, 0x3D2B82, 0x281B60,
     0x5E4A9E, 0xFFFFFF},
    {"lagoon", "Lagoon", 0x1D4E5E, 0x0E2A36, 0x3A7C8C, 0xC5F542, 0x123845, 0x25596A, 0x1E4C5C, 0x173F4D, 0x226A7A,
     0x164B58, 0x3F8A99, 0xFFFFFF},
    {"light", "Daylight", 0xF2F5FC, 0xC9D5EE, 0x8FA3D6, 0xB86E00, 0x2A3A78, 0x3B4C8C, 0x33447F, 0x1F2B5C, 0x3E5AB0,
     0x2C4490, 0x22336E, 0x1B2860, 0x4766BE, 0x2A3F86},
    {"high-contrast", "High contrast", 0x000000, 0x000000, 0xFFFFFF, 0xFFD500, 0x5A5A5A, 0x262626, 0x1A1A1A, 0x000000,
     0x000000, 0x000000, 0xFFFFFF, 0xFFFFFF},
};

DataSource MakeThemes() {
    DataSource d;
    auto theme = [](const Look& l) {
        const uint32_t top = l.top, bottom = l.bottom, line = l.line, star = l.star;
        UnitListColor c;
        c.left0 = Color::Hex(top);
        c.left1 = Color::Hex(bottom);
        // Blends of top and bottom: for night the red channel runs from 29 to 14, so left23 gets
        // 21.5 and left67, at 0.35, gets 23.75.
        c.left23 = Mathf::Lerp(c.left0, c.left1, 0.5f);
        c.left67 = Mathf::Lerp(c.left0, c.left1, 0.35f);
        c.lineSide = c.lineCenter = Color::Hex(line);
        c.player = c.playerCenter = Color::Hex(0xFFFFFF);
        c.star = Color::Hex(star);
        c.left = c.front = c.top = c.left23;
        c.center0 = c.left0;
        c.center23 = c.left23;
        c.bottom = c.left1;
        c.name = l.name;
        c.label = l.label;
        c.board = Color::Hex(l.board);
        c.squareA = Color::Hex(l.squareA);
        c.squareB = Color::Hex(l.squareB);
        c.place = Color::Hex(l.place);
        c.cardTop = Color::Hex(l.cardTop);
        c.cardBottom = Color::Hex(l.cardBottom);
        c.cardRim = Color::Hex(l.cardRim);
        c.score = Color::Hex(l.score);
        // One non-zero value is enough to count as an own menu gradient, so a row can pair black
        // with a colour, but black on both ends falls back to top and bottom.
        const bool ownMenu = l.menuTop != 0 || l.menuBottom != 0;
        c.menuTop = Color::Hex(ownMenu ? l.menuTop : l.top);
        c.menuBottom = Color::Hex(ownMenu ? l.menuBottom : l.bottom);
        return c;
    };
    for (const Look& l : kLooks) d.listUnitColor.push_back(theme(l));
    return d;
}
}  // namespace

void RegisterColorThemes() { DataSource::RegisterAsset(DataSource::InstancePath, MakeThemes); }

GameObject* BuildBackdrop(Scene& s, int layer, float from, float to, int theme) {
    RegisterColorThemes();
    GameObject* go = s.CreateObject("Backdrop");
    go->AddComponent<MeshFilter>();
    go->AddComponent<MeshRenderer>()->sortingOrder = layer;
    auto* quad = go->AddComponent<BgQuadMesh>();
    // Captures by value because Themed keeps a copy that runs after this function has returned.
    auto colour = [quad, from, to](const UnitListColor& t) {
        quad->color0 = Mathf::Lerp(t.left0, t.left1, from);
        quad->color1 = Mathf::Lerp(t.left0, t.left1, to);
        quad->Recolour();
    };
    if (theme < 0) {
        // The theme in use, followed when it changes.
        go->AddComponent<Themed>()->apply = colour;
        // Paints once now, so the first colours do not wait for a change of theme.
        colour(ColourTheme::CurrentTheme());
    } else if (DataSource* d = DataSource::Instance(); d && theme < (int)d->listUnitColor.size()) {
        colour(d->listUnitColor[(size_t)theme]);
    } else {
        // Reached when there is no asset or the index is past the list; these two colours equal
        // theme 0's top and bottom.
        quad->color0 = Mathf::Lerp(Art::Theme::BackgroundTop, Art::Theme::BackgroundBottom, from);
        quad->color1 = Mathf::Lerp(Art::Theme::BackgroundTop, Art::Theme::BackgroundBottom, to);
    }
    quad->f = 0.49f;  // nearly all of the height blends: an even fall from top to bottom
    go->AddComponent<FitToView>();
    return go;
}

void AddFrameTimeOverlay(Scene& s) {
    GameObject* go = s.CreateObject("FPSDisplay");
    auto* display = go->AddComponent<FPSDisplay>();
    // The toggle sits on an object of its own, so deactivating the display's object below leaves
    // the toggle active.
    s.CreateObject("FPSToggle")->AddComponent<FPSToggle>()->display = display;
    go->SetActive(FPSDisplay::showAtStart);
}
