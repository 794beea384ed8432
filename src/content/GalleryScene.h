#pragma once
// The component gallery (`nubra --gallery`): every effect, widget and animator of the presentation layer
// running side by side, each labelled, so a person can look at them; the parts no game flow reaches
// (the level list, the Exit overlay, the zig-zag line, the burst and particle pools) live only here.
class Scene;

void BuildGalleryScene(Scene& scene);
