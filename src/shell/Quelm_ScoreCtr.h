#pragma once
// Floating "+points" texts at the place of each clear and, for three lines or more, a praise image;
// both come from small pools.
#include <cstdint>
#include <vector>

#include "platform/Graphics.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/Scene.h"

class Quelm_ScoreCtr : public Component {
public:
    static constexpr Vector2 kPraisePos{4, 4};  // world: the board's middle place
    Prefab scorePrefab;                   // scene: a world text
    std::vector<TextMesh*> listText;      // idle texts
    Prefab imagePrefab;                   // scene: a praise image (sprite, optional child caption)
    std::vector<SpriteRenderer*> listImage;
    Sprite* good = nullptr;
    Sprite* exellent = nullptr;
    Sprite* perfect = nullptr;
    Color startColor{1, 1, 1, 1}, endColor{1, 1, 1, 0};
    Material mat;                         // shared by the score texts: its "_Color" is theirs
    float delay = 0.15f, speed0 = 2.5f, G = -3.f, duration = 0.8f;

    void Preload();
    TextMesh* GetText();
    void SetText(TextMesh* text);
    SpriteRenderer* GetImage(int32_t line);
    void SetImage(SpriteRenderer* image);
    void ShowText(Vector2 pos, int32_t score, int32_t line);
    Routine FadeOut(TextMesh* text);
    Routine TextImage(int32_t line);
    Routine WaitDisable(SpriteRenderer* image);
    float GetY(float t) const { return speed0 * t + 0.5f * G * t * t; }

private:
    std::vector<TextMesh*> out_;  // texts on show, which take the shared colour
};
