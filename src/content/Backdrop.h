#pragma once
// The screen backgrounds and the frame-time overlay.
// Backgrounds: a gradient quad sized to the camera's view, in the colours of a theme of the
// colour-theme asset (registered here under its resource path).
#include "platform/Math.h"

class GameObject;
class Scene;

// Registers the game's colour themes as the asset DataSource loads (idempotent).
void RegisterColorThemes();
// A backdrop behind everything of the world, from the theme's left0 (top) to left1 (bottom); from and to
// pick the part of that gradient the view shows (0 top, 1 bottom). Theme -1 follows the theme in use.
GameObject* BuildBackdrop(Scene& s, int layer, float from = 0, float to = 1, int theme = 0);
// The frame-time overlay, hidden unless FPSDisplay::showAtStart; F3 shows and hides it.
void AddFrameTimeOverlay(Scene& s);
