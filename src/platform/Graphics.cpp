#include "platform/Graphics.h"

#include <algorithm>
#include <atomic>

#include "platform/Application.h"

uint32_t Texture::NextVersion() {
    // Never reset: a repeated version could let a new texture pass for a freed one.
    // Atomic: a picture is decoded into a texture on a worker thread.
    static std::atomic<uint32_t> last{0};
    return ++last;
}

void Texture::PaintNow() {
    // Taken out before the call: paint uses SetPixel, which calls EnsurePainted and would
    // otherwise start painting again without end.
    auto paint = std::move(painter);
    painter = nullptr;
    pixels.assign((size_t)width * height, Color32{});
    paint(*this);
    Apply();
}

namespace {
// Every owner alive, for the totals; not state of a run (owners add and remove themselves). Never
// destroyed, so an owner that is itself a static may still leave it at exit.
std::vector<const Assets*>& LiveOwners() {
    static auto* owners = new std::vector<const Assets*>;
    return *owners;
}
}  // namespace

Assets::Assets() { LiveOwners().push_back(this); }

Assets::~Assets() {
    auto& owners = LiveOwners();
    owners.erase(std::remove(owners.begin(), owners.end(), this), owners.end());
}

Texture* Assets::NewTexture(int w, int h, const std::string& name) {
    // Held by unique_ptr, so returned pointers stay valid when the vector grows.
    textures_.push_back(std::make_unique<Texture>(w, h));
    textures_.back()->name = name;
    return textures_.back().get();
}

Texture* Assets::NewLazyTexture(int w, int h, const std::string& name, std::function<void(Texture&)> paint) {
    // Default-constructed to leave pixels empty; the size constructor would allocate them now.
    auto t = std::make_unique<Texture>();
    t->width = w;
    t->height = h;
    t->name = name;
    t->painter = std::move(paint);
    textures_.push_back(std::move(t));
    return textures_.back().get();
}

Sprite* Assets::NewSprite(Texture* t, float ppu, Vector2 pivot, const std::string& name) {
    return NewSprite(t, Rect{0, 0, (float)t->width, (float)t->height}, ppu, pivot, name);
}

Sprite* Assets::NewSprite(Texture* t, Rect rect, float ppu, Vector2 pivot, const std::string& name) {
    auto s = std::make_unique<Sprite>();
    // Not owned by the sprite: the texture must live as long as the sprite is used.
    s->texture = t;
    s->rect = rect;
    s->pivot = pivot;
    s->pixelsPerUnit = ppu;
    s->name = name;
    sprites_.push_back(std::move(s));
    return sprites_.back().get();
}

size_t Assets::textureBytes() const {
    size_t n = 0;
    // Capacity rather than size, since that is the memory actually held.
    for (const auto& t : textures_) n += t->pixels.capacity() * sizeof(Color32);
    return n;
}

size_t Assets::LiveTextureCount() {
    size_t n = 0;
    for (const Assets* a : LiveOwners()) n += a->textureCount();
    return n;
}

size_t Assets::LiveTextureBytes() {
    size_t n = 0;
    for (const Assets* a : LiveOwners()) n += a->textureBytes();
    return n;
}

// The camera fills the screen above the bottom inset.
float Camera::aspect() const { return Screen::safeHeight() > 0 ? (float)Screen::width() / Screen::safeHeight() : 1.f; }

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    // Pixels per world unit: a safe height of 1000 and orthographicSize 5 give 100.
    float ppu = Screen::safeHeight() / (2.f * orthographicSize);
    // The view's centre is raised by the inset: with inset 100 and safe height 1000 it is 600, so
    // screen y 700 lies one unit above the camera. z passes through unchanged.
    float cy = Screen::bottomInset() + Screen::safeHeight() * 0.5f;
    Vector3 c = transform()->position();
    return {c.x + (screen.x - Screen::width() * 0.5f) / ppu, c.y + (screen.y - cy) / ppu, screen.z};
}
Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    // Must use the same scale and centre as ScreenToWorldPoint, or the two stop being inverses.
    float ppu = Screen::safeHeight() / (2.f * orthographicSize);
    float cy = Screen::bottomInset() + Screen::safeHeight() * 0.5f;
    Vector3 c = transform()->position();
    return {(world.x - c.x) * ppu + Screen::width() * 0.5f, (world.y - c.y) * ppu + cy, world.z};
}
