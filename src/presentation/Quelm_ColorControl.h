#pragma once
// The block colour set: hands out piece colours in rotation, looks colours up by ID and prepares, at
// start-up, `preload` progressively greyer copies of every colour for the game-over greying.
#include <cstdint>
#include <vector>

#include "platform/Object.h"
#include "presentation/Quelm_ColorData.h"

struct Texture;
struct Sprite;

class Quelm_ColorControl : public Component {
public:
    std::vector<Quelm_ColorData> sprites;  // scene: sprites[i].ID == i; each covers its whole texture
    // scene, optional (empty: the colour sprite): per colour, the drag shadow and the clear preview look
    std::vector<Sprite*> shadowSprites, previewSprites;
    int32_t count = 0;                     // colour rotation cursor
    std::vector<Texture*> spriteTexs;
    std::vector<std::vector<Sprite*>> preloadSprite;  // [colour][grey level]
    int32_t preload = 10;                             // scene: grey levels per colour, at least 1
    int32_t width = 0, height = 0;
    float pixelsPerUnit = 100;

    void Start() override;

    Quelm_ColorData GetRandSpriteData();  // next colour of the rotation
    Quelm_ColorData GetNextSpriteData();  // the same, without advancing
    Quelm_ColorData GetSpriteData(int32_t index);
    Sprite* GetSprite(int32_t ID, float t);  // colour ID at grey amount t (0..1)
    std::vector<Sprite*> GrayscaleSprites(float t);
    Sprite* ShadowSprite(const Quelm_ColorData& colour) const;
    // The colour a previewed cell takes: same ID (so a saved game or the greying is unchanged), the
    // preview look.
    Quelm_ColorData PreviewData(const Quelm_ColorData& colour) const;
    // Paints the grey levels again from the colour textures, in place (after the block marks changed).
    void RefreshGreyLevels();

    // Level index for grey amount t: preload * t rounded half to even, at most preload - 1.
    int32_t LevelOf(float t) const;

private:
    void SettupTexture();
    Sprite* CreateSprite(Texture* texture, float t);
    void PaintGrey(const Texture& from, Texture& out, float t);
};
