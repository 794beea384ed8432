#pragma once
// The loading scene ("LoadingScene"): the game's mark, a progress light running along its track, and the
// privacy-policy link, held while the main scene loads behind it.
class Scene;

void BuildLoadingScene(Scene& scene);
// Registers BuildLoadingScene under the name "LoadingScene" (idempotent).
void RegisterLoadingScene();
