/*
 * Serves block colours and their grey copies. Start picks a place in the rotation and builds
 * preloadSprite, which GetSprite and GrayscaleSprites then index by colour and level, so they need
 * Start to have run. GetRandSpriteData moves the shared cursor count on, while GetNextSpriteData
 * only looks at it.
 */
#include "presentation/Quelm_ColorControl.h"

#include <algorithm>

#include "platform/Graphics.h"
#include "platform/Random.h"
#include "platform/Scene.h"

void Quelm_ColorControl::Start() {
    count = Random::Range(0, (int)sprites.size());
    SettupTexture();
}

void Quelm_ColorControl::SettupTexture() {
    // An empty colour set throws here. The first sprite's size and pixels per unit are used for
    // the copies of all colours.
    Sprite* first = sprites.at(0).sprite;
    width = (int32_t)first->rect.width;
    height = (int32_t)first->rect.height;
    pixelsPerUnit = first->pixelsPerUnit;
    spriteTexs.assign(sprites.size(), nullptr);
    for (size_t i = 0; i < sprites.size(); ++i) spriteTexs[i] = sprites[i].sprite->texture;
    preloadSprite.assign(sprites.size(), {});
    for (size_t i = 0; i < sprites.size(); ++i) {
        preloadSprite[i].resize((size_t)preload);
        // With preload 10 the amounts run from 0 to 0.9: level 0 keeps the original colour and no
        // level is fully grey.
        for (int32_t j = 0; j < preload; ++j) preloadSprite[i][(size_t)j] = CreateSprite(spriteTexs[i], (float)j / (float)preload);
    }
}

void Quelm_ColorControl::PaintGrey(const Texture& from, Texture& out, float t) {
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            Color c = from.GetPixel(x, y).ToColor();
            // The weights add up to 1, so white, black and pure greys keep their brightness; t
            // blends each channel towards this value and alpha is kept.
            float l = 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
            Color g{Mathf::Lerp(c.r, l, t), Mathf::Lerp(c.g, l, t), Mathf::Lerp(c.b, l, t), c.a};
            out.SetPixel(x, y, Color32::From(g));
        }
    }
    out.Apply();
}

// Repaints the existing textures instead of making new sprites, so sprite pointers already handed
// out stay valid and show the new look.
void Quelm_ColorControl::RefreshGreyLevels() {
    for (size_t i = 0; i < preloadSprite.size() && i < spriteTexs.size(); ++i)
        for (size_t j = 0; j < preloadSprite[i].size(); ++j)
            PaintGrey(*spriteTexs[i], *preloadSprite[i][j]->texture, (float)j / (float)preload);
}

Sprite* Quelm_ColorControl::ShadowSprite(const Quelm_ColorData& colour) const {
    // An ID outside the optional list falls back to the colour's own sprite, which also covers an
    // empty list.
    if (colour.ID >= 0 && (size_t)colour.ID < shadowSprites.size()) return shadowSprites[(size_t)colour.ID];
    return colour.sprite;
}

Quelm_ColorData Quelm_ColorControl::PreviewData(const Quelm_ColorData& colour) const {
    Quelm_ColorData d = colour;
    if (colour.ID >= 0 && (size_t)colour.ID < previewSprites.size()) d.sprite = previewSprites[(size_t)colour.ID];
    return d;
}

Sprite* Quelm_ColorControl::CreateSprite(Texture* texture, float t) {
    // The grey copies belong to this scene: freed with it, not kept for the process.
    Assets& assets = gameObject->scene->assets();
    Texture* out = assets.NewTexture(width, height, texture->name + "_gray");
    out->smooth = texture->smooth;
    PaintGrey(*texture, *out, t);
    return assets.NewSprite(out, Rect{0, 0, (float)out->width, (float)out->height}, pixelsPerUnit, {0.5f, 0.5f});
}

Quelm_ColorData Quelm_ColorControl::GetRandSpriteData() {
    // count itself keeps growing; the remainder wraps it, so with 5 colours a count of 7 gives
    // index 2.
    Quelm_ColorData d = sprites.at((size_t)(count % (int32_t)sprites.size()));
    count += 1;
    return d;
}

Quelm_ColorData Quelm_ColorControl::GetNextSpriteData() {
    return sprites.at((size_t)(count % (int32_t)sprites.size()));
}

Quelm_ColorData Quelm_ColorControl::GetSpriteData(int32_t index) { return sprites.at((size_t)index); }

int32_t Quelm_ColorControl::LevelOf(float t) const {
    int32_t k = Mathf::RoundToInt((float)preload * t);
    // With preload 10, t 0.25 gives 2.5 and so level 2, while t 1 gives 10 and is held to level 9.
    return std::min(k, preload - 1);
}

Sprite* Quelm_ColorControl::GetSprite(int32_t ID, float t) {
    return preloadSprite.at((size_t)ID).at((size_t)LevelOf(t));
}

std::vector<Sprite*> Quelm_ColorControl::GrayscaleSprites(float t) {
    std::vector<Sprite*> out(sprites.size());
    int32_t k = LevelOf(t);
    for (size_t i = 0; i < sprites.size(); ++i) out[i] = preloadSprite.at(i).at((size_t)k);
    return out;
}
