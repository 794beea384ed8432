/*
 * Supplies colour themes and adds two things to a scene: a gradient quad and a frame-time display
 * with its toggle. Themes are built by a factory registered under the DataSource path. The
 * backdrop builder registers it, reads two colours of the chosen theme through
 * DataSource::Instance and blends them into the quad's end colours.
 */
#include "content/Backdrop.h"

#include "content/Art.h"
#include "platform/Graphics.h"
#include "platform/Scene.h"
#include "presentation/BgQuadMesh.h"
#include "presentation/DataSource.h"
#include "presentation/FPSDisplay.h"
#include "presentation/FitToView.h"

namespace {
// Theme 0 is the game's own night blue; the others are for the gallery and later choices.
DataSource MakeThemes() {
    DataSource d;
    auto theme = [](uint32_t top, uint32_t bottom, uint32_t line, uint32_t star) {
        UnitListColor c;
        c.left0 = Color::Hex(top);
        c.left1 = Color::Hex(bottom);
        // Blends run from top to bottom: with reds 29 and 14 in theme 0, left23 gets 21.5 and
        // left67 gets 23.75, nearer the top.
        c.left23 = Mathf::Lerp(c.left0, c.left1, 0.5f);
        c.left67 = Mathf::Lerp(c.left0, c.left1, 0.35f);
        c.lineSide = c.lineCenter = Color::Hex(line);
        c.player = c.playerCenter = Color::Hex(0xFFFFFF);
        c.star = Color::Hex(star);
        c.left = c.front = c.top = c.left23;
        c.center0 = c.left0;
        c.center23 = c.left23;
        c.bottom = c.left1;
        return c;
    };
    d.listUnitColor = {theme(0x1D2B5E, 0x0E1536, 0x3A4C8C, 0xF5C542), theme(0x2B1D5E, 0x150E36, 0x5A3C8C, 0xF59E42),
                       theme(0x1D4E5E, 0x0E2A36, 0x3A7C8C, 0xC5F542)};
    return d;
}
}  // namespace

void RegisterColorThemes() { DataSource::RegisterAsset(DataSource::InstancePath, MakeThemes); }

GameObject* BuildBackdrop(Scene& s, int layer, float from, float to, int theme) {
    // Must come before DataSource::Instance below, which loads from the registered path.
    RegisterColorThemes();
    Color top = Art::Theme::BackgroundTop, bottom = Art::Theme::BackgroundBottom;
    // A null asset or an out-of-range index keeps the Art::Theme colours, which equal theme 0.
    if (DataSource* d = DataSource::Instance(); d && theme >= 0 && theme < (int)d->listUnitColor.size()) {
        top = d->listUnitColor[(size_t)theme].left0;
        bottom = d->listUnitColor[(size_t)theme].left1;
    }
    GameObject* go = s.CreateObject("Backdrop");
    go->AddComponent<MeshFilter>();
    go->AddComponent<MeshRenderer>()->sortingOrder = layer;
    auto* quad = go->AddComponent<BgQuadMesh>();
    // For example, from 0.5 and to 1 stretch the gradient's lower half over the whole quad.
    quad->color0 = Mathf::Lerp(top, bottom, from);
    quad->color1 = Mathf::Lerp(top, bottom, to);
    quad->f = 0.49f;  // nearly all of the height blends: an even fall from top to bottom
    go->AddComponent<FitToView>();
    return go;
}

void AddFrameTimeOverlay(Scene& s) {
    GameObject* go = s.CreateObject("FPSDisplay");
    auto* display = go->AddComponent<FPSDisplay>();
    // The toggle has its own object, so deactivating the display's object leaves it active to show
    // the display again.
    s.CreateObject("FPSToggle")->AddComponent<FPSToggle>()->display = display;
    go->SetActive(FPSDisplay::showAtStart);
}
