/*
 * Stretches the sprite once to the camera's view, each axis on its own, so its proportions may
 * change.
 */
#include "presentation/FitCamera.h"

#include "platform/Application.h"
#include "platform/Graphics.h"

void FitCamera::Awake() {
    auto* sr = GetComponent<SpriteRenderer>();
    float s = Camera::main()->orthographicSize;
    Vector2 size = sr->sprite->worldSize();
    float W = (float)Screen::width(), H = (float)Screen::safeHeight();
    Vector3& sc = transform()->localScale;
    // 2 * s / H is world units per pixel: s 5, H 1920 and W 1080 give a width of 5.625.
    if (setFitX) sc.x = (2 * s / H * W) / size.x;
    if (setFitY) sc.y = 2 * s / size.y;
    sc.z = 1;
}
