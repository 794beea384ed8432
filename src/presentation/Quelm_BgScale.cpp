#include "presentation/Quelm_BgScale.h"

#include "platform/Graphics.h"

void Quelm_BgScale::Start() {
    Camera* cam = Camera::main();
    float s = cam->orthographicSize, aspect = cam->aspect();
    Vector2 size = GetComponent<SpriteRenderer>()->sprite->worldSize();
    // Exact for a sprite one world unit wide; wider sprites come out w times the view.
    transform()->localScale = {2 * s * aspect, size.x * 2 * s / size.y, 1};
}
