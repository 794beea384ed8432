#pragma once
// The colour theme in use: one entry of the colour-theme asset's list (DataSource), chosen by the player
// or the command line, and the components that follow it.
//   Version() changes with every choice; a Themed component applies the theme when it is enabled and
//   in the first Update after a change, so a new choice shows at once on every screen.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/Object.h"
#include "platform/Statics.h"
#include "presentation/UnitListColor.h"

namespace ColourTheme {

int Count();                        // themes in the asset (0 without one)
const UnitListColor& Get(int index);  // index clamped to the list; the built-in night theme without an asset
int Find(const std::string& name);  // -1 when no theme has that name
int Current();
const UnitListColor& CurrentTheme();
void Use(int index);  // clamped; a change bumps Version
uint32_t Version();
void Reset();  // back to theme 0 (a fresh process)

}  // namespace ColourTheme

class Themed : public Component {
public:
    std::function<void(const UnitListColor&)> apply;  // scene
    void OnEnable() override { Apply(); }
    void Update() override {
        if (applied != ColourTheme::Version()) Apply();
    }
    void Apply();

private:
    uint32_t applied = 0;
};
