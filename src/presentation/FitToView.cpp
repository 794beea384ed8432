/*
 * Finds the sprite or mesh once, then on each call compares the camera's size, aspect and centre
 * with the last fit and rescales only on a difference.
 */
#include "presentation/FitToView.h"

#include "platform/Graphics.h"

void FitToView::Apply() {
    Camera* cam = Camera::main();
    if (!found_) {
        sprite_ = GetComponent<SpriteRenderer>();
        mesh_ = GetComponent<MeshRenderer>() != nullptr;
        found_ = sprite_ || mesh_;
    }
    SpriteRenderer* sr = sprite_;
    // A sprite fits by its own world size; a mesh is the unit square.
    if (!cam || (sr && !sr->sprite) || (!sr && !mesh_)) return;
    float size = cam->orthographicSize, aspect = cam->aspect();
    Vector3 c = cam->transform()->position();
    // Exact float comparison is enough, since these are stored copies of the same values.
    if (size == fittedSize_ && aspect == fittedAspect_ && c.x == fittedAt_.x && c.y == fittedAt_.y) return;
    fittedSize_ = size;
    fittedAspect_ = aspect;
    fittedAt_ = c;
    Vector2 ws = sr ? sr->sprite->worldSize() : Vector2{1, 1};
    transform()->SetPosition({c.x, c.y, transform()->position().z});
    // Size 5, aspect 0.5 and a 2 x 2 sprite give scales 2.5 and 5.
    transform()->localScale = {2 * size * aspect / ws.x, 2 * size / ws.y, 1};
}
