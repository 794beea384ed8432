#include "platform/Graphics.h"

#include "platform/Application.h"

std::shared_ptr<Sprite> Sprite::Create(Texture* t, float ppu, Vector2 pivot) {
    auto s = std::make_shared<Sprite>();
    s->texture = t;
    s->rect = {0, 0, (float)t->width, (float)t->height};
    s->pivot = pivot;
    s->pixelsPerUnit = ppu;
    return s;
}

Texture* Assets::NewTexture(int w, int h, const std::string& name) {
    s_textures.push_back(std::make_unique<Texture>(w, h));
    s_textures.back()->name = name;
    return s_textures.back().get();
}
Texture* Assets::NewLazyTexture(int w, int h, const std::string& name, std::function<void(Texture&)> paint) {
    auto t = std::make_unique<Texture>();
    t->width = w;
    t->height = h;
    t->name = name;
    t->painter = std::move(paint);
    s_textures.push_back(std::move(t));
    return s_textures.back().get();
}

void Texture::PaintNow() {
    auto paint = std::move(painter);
    painter = nullptr;
    pixels.assign((size_t)width * height, Color32{});
    paint(*this);
    Apply();
}

Sprite* Assets::NewSprite(Texture* t, float ppu, Vector2 pivot, const std::string& name) {
    return NewSprite(t, Rect{0, 0, (float)t->width, (float)t->height}, ppu, pivot, name);
}
Sprite* Assets::NewSprite(Texture* t, Rect rect, float ppu, Vector2 pivot, const std::string& name) {
    auto s = std::make_unique<Sprite>();
    s->texture = t;
    s->rect = rect;
    s->pivot = pivot;
    s->pixelsPerUnit = ppu;
    s->name = name;
    s_sprites.push_back(std::move(s));
    Sprite* raw = s_sprites.back().get();
    if (!name.empty()) s_named[name] = raw;
    return raw;
}
Sprite* Assets::FindSprite(const std::string& name) {
    auto it = s_named.find(name);
    return it == s_named.end() ? nullptr : it->second;
}
void Assets::Register(const std::string& name, Sprite* s) { s_named[name] = s; }

// The camera fills the screen above the bottom inset.
float Camera::aspect() const { return Screen::safeHeight() > 0 ? (float)Screen::width() / Screen::safeHeight() : 1.f; }

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    float ppu = Screen::safeHeight() / (2.f * orthographicSize);
    float cy = Screen::bottomInset() + Screen::safeHeight() * 0.5f;
    Vector3 c = transform()->position();
    return {c.x + (screen.x - Screen::width() * 0.5f) / ppu, c.y + (screen.y - cy) / ppu, screen.z};
}
Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    float ppu = Screen::safeHeight() / (2.f * orthographicSize);
    float cy = Screen::bottomInset() + Screen::safeHeight() * 0.5f;
    Vector3 c = transform()->position();
    return {(world.x - c.x) * ppu + Screen::width() * 0.5f, (world.y - c.y) * ppu + cy, world.z};
}
