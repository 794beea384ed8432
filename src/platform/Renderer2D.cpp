/*
 * Flattens the scene's renderers, canvases and GUI into one draw list in screen pixels, in the
 * order they are to be painted. Build handles the world first, when there is an active main
 * camera, then the canvases through BuildUI and the recursive VisitUI, then GUI::Draw. The world
 * and canvas passes take each item from Next, which hands out last frame's slots again and counts
 * them in used_; Build cuts off the leftover slots at the end. Because a slot keeps its old
 * contents, whoever takes one must fill in every field that matters. uiPhase_ marks the items made
 * during the canvas and GUI passes.
 */
#include "platform/Renderer2D.h"

#include <algorithm>
#include <cmath>

#include "platform/Application.h"
#include "platform/GUI.h"
#include "platform/Graphics.h"
#include "platform/Object.h"
#include "platform/UI.h"

// Keeps the survivors in order, which Build relies on to break ties. The test reads each
// renderer's gameObject, so this must run before destroyed objects are freed.
void Renderer2D::RemoveDestroyed() {
    renderers_.erase(std::remove_if(renderers_.begin(), renderers_.end(),
                                    [](Renderer* r) { return r->gameObject->destroyed(); }),
                     renderers_.end());
}

namespace {
// World to screen pixels, with y turned to run downwards. With the camera at (0, 0), ppu 100, hw
// 300 and hh 500, world (1, 2) lands on (400, 300).
struct View {
    float ppu, cx, cy, hw, hh, H;
    Vector2 ToScreen(Vector2 w) const { return {(w.x - cx) * ppu + hw, hh - (w.y - cy) * ppu}; }
};

// Writes texture coordinates in the corner order used throughout: top-left, top-right,
// bottom-right, bottom-left. A sprite at x 64, 32 wide, in a 256 wide texture gets u from 0.25 to
// 0.375, and flipX swaps the two. Without a usable texture the full 0 to 1 range stays.
void SetUV(DrawQuad& q, const Sprite* s, bool flipX, bool flipY) {
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    if (s && s->texture && s->texture->width > 0) {
        u0 = s->rect.x / s->texture->width;
        u1 = (s->rect.x + s->rect.width) / s->texture->width;
        v0 = s->rect.y / s->texture->height;
        v1 = (s->rect.y + s->rect.height) / s->texture->height;
    }
    if (flipX) std::swap(u0, u1);
    if (flipY) std::swap(v0, v1);
    q.uv[0] = {u0, v0};
    q.uv[1] = {u1, v0};
    q.uv[2] = {u1, v1};
    q.uv[3] = {u0, v1};
}

}  // namespace

void Renderer2D::Build(DrawList& out) {
    used_ = 0;  // items of the last frame are reused in place: no per-frame construction
    out.width = Screen::width();
    out.height = Screen::height();
    out.grayscale = Shader::IsKeywordEnabled("GRAYSCALE_ON") ? Shader::GetGlobalFloat("_GrayScaleFactor") : 0.f;
    Camera* cam = Camera::main();
    // Without an active main camera the world part is skipped, but canvases and GUI are still
    // built.
    if (cam && cam->gameObject->activeInHierarchy()) {
        out.clearColor = cam->backgroundColor;
        View v;
        v.H = (float)out.height;
        // Twice the orthographic size in world units fills the safe height: size 5 on 1000 pixels
        // gives 100 pixels per unit.
        v.ppu = Screen::safeHeight() / (2.f * cam->orthographicSize);
        Vector3 cp = cam->transform()->position();
        v.cx = cp.x;
        v.cy = cp.y;
        v.hw = out.width * 0.5f;
        v.hh = Screen::safeHeight() * 0.5f;  // the view sits above the bottom inset

        // Creation order is the list order: one packed key (sorting order, index) sorts by both.
        keys_.clear();
        for (uint32_t i = 0; i < renderers_.size(); ++i) {
            Renderer* r = renderers_[i];
            // Flipping the top bit makes signed orders compare correctly as unsigned: -1 becomes
            // 0x7FFFFFFF, 0 becomes 0x80000000 and 1 becomes 0x80000001.
            if (r->enabled() && r->gameObject->activeInHierarchy())
                keys_.push_back(((uint64_t)((uint32_t)r->sortingOrder ^ 0x80000000u) << 32) | i);
        }
        // The index in the low half makes every key unique, so an unstable sort still gives one
        // fixed order. The check spares the sort in frames where the order already holds.
        if (!std::is_sorted(keys_.begin(), keys_.end())) std::sort(keys_.begin(), keys_.end());
        for (uint64_t k : keys_) {
            // The cast drops the sorting order and leaves the index.
            Renderer* r = renderers_[(uint32_t)k];
            Affine2 m = r->transform()->WorldMatrix();
            if (r->kind == Renderer::Kind::Sprite) {
                auto* s = static_cast<SpriteRenderer*>(r);
                // Tests that reject a renderer come before Next, since a slot once taken stays in
                // the list.
                if (!s->sprite || s->color.a <= 0) continue;
                Vector2 size = s->sprite->worldSize();
                // The pivot is a fraction of the size: 0.5 on a width of 2 gives edges at -1 and
                // 1, while 0 gives 0 and 2.
                float l = -s->sprite->pivot.x * size.x, rr = l + size.x;
                float b = -s->sprite->pivot.y * size.y, t = b + size.y;
                DrawItem& it = Next(out, DrawItem::Kind::Quad);
                it.layer = r->sortingOrder;
                DrawQuad& q = it.quad;
                q.texture = s->sprite->texture;
                q.corner[0] = v.ToScreen(m.Apply({l, t}));
                q.corner[1] = v.ToScreen(m.Apply({rr, t}));
                q.corner[2] = v.ToScreen(m.Apply({rr, b}));
                q.corner[3] = v.ToScreen(m.Apply({l, b}));
                SetUV(q, s->sprite, s->flipX, s->flipY);
                for (auto& c : q.color) c = s->color;
            } else if (r->kind == Renderer::Kind::Mesh) {
                auto* mr = static_cast<MeshRenderer*>(r);
                Color tint = mr->material.color;
                tint.a *= mr->material.GetFloat("_alpha", 1.f);
                if (tint.a <= 0) continue;
                auto* filter = mr->gameObject->GetComponent<MeshFilter>();
                // A mesh with triangles replaces the plain rectangle further down; without a
                // filter, a mesh or triangles the rectangle is drawn instead.
                if (filter && filter->mesh && !filter->mesh->triangles.empty()) {
                    // Each triangle goes out as a quad whose last corner repeats its third.
                    const Mesh& mesh = *filter->mesh;
                    const size_t nv = mesh.vertices.size();
                    // Vertex colours count only when there is one for each vertex, which also
                    // keeps the colour lookup in range; otherwise white is used.
                    const bool coloured = mesh.colors.size() == nv;
                    // One or two left-over indices at the end are ignored: 7 indices give the
                    // triangles at 0 and 3.
                    for (size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
                        int i0 = mesh.triangles[t], i1 = mesh.triangles[t + 1], i2 = mesh.triangles[t + 2];
                        // A triangle with an index outside the vertex list is dropped alone; the
                        // rest of the mesh still draws.
                        if (i0 < 0 || i1 < 0 || i2 < 0 || (size_t)i0 >= nv || (size_t)i1 >= nv || (size_t)i2 >= nv) continue;
                        DrawItem& it = Next(out, DrawItem::Kind::Quad);
                        it.layer = r->sortingOrder;
                        DrawQuad& q = it.quad;
                        q.texture = nullptr;
                        const int idx[4] = {i0, i1, i2, i2};
                        for (int k = 0; k < 4; ++k) {
                            const Vector3& p = mesh.vertices[(size_t)idx[k]];
                            q.corner[k] = v.ToScreen(m.Apply({p.x, p.y}));
                            // Written even without a texture, because the reused slot may hold
                            // coordinates from another item.
                            q.uv[k] = {0, 0};
                            q.color[k] = (coloured ? mesh.colors[(size_t)idx[k]] : Color{1, 1, 1, 1}) * tint;
                        }
                    }
                    continue;
                }
                float l = -mr->pivot.x * mr->size.x, rr = l + mr->size.x;
                float b = -mr->pivot.y * mr->size.y, t = b + mr->size.y;
                DrawItem& it = Next(out, DrawItem::Kind::Quad);
                it.layer = r->sortingOrder;
                DrawQuad& q = it.quad;
                q.texture = mr->sprite ? mr->sprite->texture : nullptr;
                q.corner[0] = v.ToScreen(m.Apply({l, t}));
                q.corner[1] = v.ToScreen(m.Apply({rr, t}));
                q.corner[2] = v.ToScreen(m.Apply({rr, b}));
                q.corner[3] = v.ToScreen(m.Apply({l, b}));
                SetUV(q, mr->sprite, false, false);
                // vertexColors: bottom-left, bottom-right, top-right, top-left
                q.color[0] = mr->vertexColors[3] * tint;
                // The item's corners run clockwise from top-left and the array counter-clockwise
                // from bottom-left, so the indices go 3, 2, 1, 0.
                q.color[1] = mr->vertexColors[2] * tint;
                q.color[2] = mr->vertexColors[1] * tint;
                q.color[3] = mr->vertexColors[0] * tint;
            } else if (r->kind == Renderer::Kind::Line) {
                auto* lr = static_cast<LineRenderer*>(r);
                const int n = lr->positionCount();
                // One quad for each pair of neighbouring points; fewer than two points draw
                // nothing, so n - 1 is at least 1 wherever it divides.
                for (int i = 0; i + 1 < n; ++i) {
                    Vector3 a3 = lr->GetPosition(i), b3 = lr->GetPosition(i + 1);
                    Vector2 a = lr->useWorldSpace ? a3.xy() : m.Apply(a3.xy());
                    Vector2 b = lr->useWorldSpace ? b3.xy() : m.Apply(b3.xy());
                    Vector2 d = b - a;
                    float len = d.magnitude();
                    // Coinciding points have no direction, and the normal below divides by the
                    // length.
                    if (len <= 0) continue;
                    // Width and colour progress by point index, not by distance: with 3 points the
                    // first segment covers 0 to 0.5 and the second 0.5 to 1.
                    float f0 = (float)i / (float)(n - 1), f1 = (float)(i + 1) / (float)(n - 1);
                    float w0 = Mathf::LerpUnclamped(lr->startWidth, lr->endWidth, f0) * 0.5f;
                    float w1 = Mathf::LerpUnclamped(lr->startWidth, lr->endWidth, f1) * 0.5f;
                    Color c0 = Mathf::Lerp(lr->startColor, lr->endColor, f0), c1 = Mathf::Lerp(lr->startColor, lr->endColor, f1);
                    if (c0.a <= 0 && c1.a <= 0) continue;
                    // The direction turned a quarter left: (1, 0) gives (0, 1). Each end is pushed
                    // out by half its width on both sides.
                    Vector2 nrm{-d.y / len, d.x / len};
                    DrawItem& it = Next(out, DrawItem::Kind::Quad);
                    it.layer = r->sortingOrder;
                    DrawQuad& q = it.quad;
                    q.texture = nullptr;
                    q.corner[0] = v.ToScreen(a + nrm * w0);
                    q.corner[1] = v.ToScreen(b + nrm * w1);
                    q.corner[2] = v.ToScreen(b - nrm * w1);
                    q.corner[3] = v.ToScreen(a - nrm * w0);
                    for (auto& uv : q.uv) uv = {0, 0};
                    q.color[0] = q.color[3] = c0;
                    q.color[1] = q.color[2] = c1;
                }
            } else {
                // Every kind not tested above ends here and the cast checks nothing, so a new kind
                // needs its own branch before this one.
                auto* tm = static_cast<TextMesh*>(r);
                if (tm->text.empty() || tm->color.a <= 0) continue;
                Vector2 p = v.ToScreen(m.Apply({0, 0}));
                // Length of the transformed vertical axis, so the text's size follows the scale
                // whatever the rotation.
                float scaleY = std::sqrt(m.c * m.c + m.d * m.d);
                float px = tm->characterSize * v.ppu * scaleY * UI::TextScale();
                if (px < 1) continue;
                DrawItem& it = Next(out, DrawItem::Kind::Text);
                it.layer = r->sortingOrder;
                DrawText& dt = it.text;
                dt.text = tm->text;
                dt.pixelSize = px;
                dt.color = tm->color;
                dt.bold = tm->bold;
                dt.align = tm->anchor;
                // Negated because screen y runs downwards: a quarter turn counter-clockwise in the
                // world becomes -90.
                dt.rotation = -std::atan2(m.b, m.a) * 180.f / Mathf::PI;
                float w = px * 40, h = px * 4;
                // The anchor counts row by row, three to a row, and the box is placed so that the
                // anchor point falls on p. Anchor 4 is column 1, row 1: with px 20 the 800 by 80
                // box starts 400 left of p and 40 above it.
                int a = (int)tm->anchor, col = a % 3, row = a / 3;
                float x0 = col == 0 ? p.x : (col == 1 ? p.x - w / 2 : p.x - w);
                float y0 = row == 0 ? p.y : (row == 1 ? p.y - h / 2 : p.y - h);
                dt.box = {x0, y0, w, h};
            }
        }
    }
    BuildUI(out);
    // BuildUI clears the flag on its way out, so it is set again for the GUI items.
    uiPhase_ = true;
    GUI::Draw(out, *this);
    uiPhase_ = false;
    // Next only grows the list. If the last frame left 10 items and this one used 7, the last 3 go
    // here.
    out.items.resize(used_);
}

// Sets only kind and ui; the layer and the contents are the caller's to fill. Finish with the
// returned item before calling again, as the list may grow.
DrawItem& Renderer2D::Next(DrawList& out, DrawItem::Kind kind) {
    if (used_ == out.items.size()) out.items.emplace_back();
    DrawItem& it = out.items[used_++];
    it.kind = kind;
    it.ui = uiPhase_;
    return it;
}

void Renderer2D::BuildUI(DrawList& out) {
    uiPhase_ = true;
    struct Reset { bool& f; ~Reset() { f = false; } } reset{uiPhase_};
    std::vector<Canvas*> canvases;
    for (Canvas* c : Canvas::All())
        if (c->isActiveAndEnabled()) canvases.push_back(c);
    // Stable, so canvases of equal order keep their order in Canvas::All().
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    for (Canvas* c : canvases) {
        if (c->gameObject->rect()) VisitUI(c->gameObject, c->gameObject->rect()->ScreenMatrix(), 1.f, out, c->sortingOrder);
    }
}

// parent: parent's own space -> screen pixels (origin bottom-left).
void Renderer2D::VisitUI(GameObject* go, const Affine2& parent, float alpha, DrawList& out, int canvasOrder) {
    // An inactive object, or one without a rect, ends the walk for everything below it.
    if (!go->activeInHierarchy()) return;
    RectTransform* rt = go->rect();
    if (!rt) return;
    // The canvas's own matrix arrives as parent; everything below composes down the hierarchy.
    Affine2 m = go->GetComponent<Canvas>() ? parent : parent * rt->LocalMatrix();
    // Group alphas multiply down the tree: 0.5 inside 0.5 gives 0.25. Once the product is almost
    // zero the whole branch is skipped.
    if (auto* g = go->GetComponent<CanvasGroup>()) alpha *= g->alpha;
    if (alpha <= 0.001f) return;
    const float H = (float)out.height;
    auto flip = [H](Vector2 p) { return Vector2{p.x, H - p.y}; };
    Rect r = rt->rect();
    for (auto& comp : go->components()) {
        if (!comp->enabled()) continue;
        if (auto* img = dynamic_cast<Image*>(comp.get())) {
            Color col = img->color;
            col.a *= alpha;
            if (col.a <= 0) continue;
            Rect rr = r;
            // Shrinks the longer side and centres the result: a square sprite in a 200 by 100 rect
            // becomes 100 wide, moved in by 50. The height tests keep both ratios from dividing by
            // zero.
            if (img->preserveAspect && img->sprite && img->sprite->rect.height > 0 && rr.height > 0) {
                float sa = img->sprite->rect.width / img->sprite->rect.height, ra = rr.width / rr.height;
                if (ra > sa) { float w = rr.height * sa; rr.x += (rr.width - w) / 2; rr.width = w; }
                else { float h = rr.width / sa; rr.y += (rr.height - h) / 2; rr.height = h; }
            }
            DrawItem& it = Next(out, DrawItem::Kind::Quad);
            it.layer = 100000 + canvasOrder;
            DrawQuad& q = it.quad;
            q.texture = img->sprite ? img->sprite->texture : nullptr;
            SetUV(q, img->sprite, false, false);
            float fill = std::clamp(img->fillAmount, 0.f, 1.f);
            float xr = rr.xMax();
            // Cuts the picture rather than squeezing it: a fill of 0.25 on a 200 wide rect ends 50
            // from the left, and the right texture edge moves to a quarter of its span.
            if (img->type == Image::Type::FilledHorizontal) {
                xr = rr.x + rr.width * fill;
                q.uv[1].x = q.uv[2].x = q.uv[0].x + (q.uv[1].x - q.uv[0].x) * fill;
            }
            q.corner[0] = flip(m.Apply({rr.x, rr.yMax()}));
            q.corner[1] = flip(m.Apply({xr, rr.yMax()}));
            q.corner[2] = flip(m.Apply({xr, rr.y}));
            q.corner[3] = flip(m.Apply({rr.x, rr.y}));
            for (auto& c : q.color) c = col;
        } else if (auto* tx = dynamic_cast<Text*>(comp.get())) {
            Color col = tx->color;
            col.a *= alpha;
            if (col.a <= 0 || tx->text.empty()) continue;
            Vector2 a = flip(m.Apply({r.x, r.yMax()})), b = flip(m.Apply({r.xMax(), r.y}));
            float sy = std::sqrt(m.c * m.c + m.d * m.d);
            DrawItem& it = Next(out, DrawItem::Kind::Text);
            it.layer = 100000 + canvasOrder;
            DrawText& dt = it.text;
            dt.text = tx->text;
            dt.pixelSize = tx->fontSize * sy * UI::TextScale();
            dt.color = col;
            dt.bold = tx->bold;
            dt.align = tx->alignment;
            // Built from two opposite corners, either of which may be the smaller after the
            // transform, hence min and fabs.
            dt.box = {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
            dt.rotation = -std::atan2(m.b, m.a) * 180.f / Mathf::PI;  // the whole chain's turn
        }
    }
    const auto& ch = go->transform.children();
    // Children come after the object's own components and so paint over them.
    for (size_t i = 0; i < ch.size(); ++i) VisitUI(ch[i]->gameObject, m, alpha, out, canvasOrder);
}
