#include "shell/KeyboardFocus.h"

#include <algorithm>
#include <cmath>

#include "core/Quelm_BrickCubeUnit.h"
#include "core/Quelm_MainObjControl.h"
#include "core/Quelm_NextViewer.h"
#include "core/Quelm_NextViewerControl.h"
#include "core/Quelm_PlaneView.h"
#include "platform/Graphics.h"
#include "platform/Input.h"
#include "platform/Scene.h"
#include "platform/UI.h"
#include "services/Quelm_AdsManager.h"
#include "state/Quelm_MainState.h"

namespace {
using Hold = Quelm_PlaneView::Hold;

bool Contains(const std::vector<GameObject*>& v, const GameObject* g) { return std::find(v.begin(), v.end(), g) != v.end(); }

Vector2 CentreOf(GameObject* g) {
    Rect r = EventSystem::ScreenRect(g);
    return {r.x + r.width / 2, r.y + r.height / 2};
}

// The panel's main action: its largest control (the first of equals in reading order).
GameObject* MainControl(const std::vector<GameObject*>& controls) {
    GameObject* best = nullptr;
    float area = -1;
    for (GameObject* g : controls) {
        Rect r = EventSystem::ScreenRect(g);
        if (r.width * r.height > area + 1) area = r.width * r.height, best = g;
    }
    return best;
}

std::vector<int> PlayableSlots() {
    std::vector<int> out;
    auto* tray = Quelm_MainObjControl::Instant()->nextViewerCtr;
    for (size_t k = 0; k < tray->listView.size(); ++k)
        if (tray->listView[k]->state == Quelm_NextViewer::State::Show) out.push_back((int)k);
    return out;
}
}  // namespace

bool KeyboardFocus::InPlay(const Quelm_PlaneView* plane) const {
    // A full-screen ad takes the keys as it takes touches; auto-play steers the pieces itself.
    return plane && !plane->isAuto && Quelm_MainState::state == Quelm_MainState::State::Ingame &&
           !Quelm_AdsManager::justShowInters;
}

bool KeyboardFocus::ringShown() const { return ring && ring->gameObject->activeSelf(); }

void KeyboardFocus::Pick(Quelm_PlaneView* plane, int slot) {
    auto* tray = Quelm_MainObjControl::Instant()->nextViewerCtr;
    if (slot < 0 || slot >= (int)tray->listView.size()) return;
    focus_ = nullptr;
    visible_ = true;
    if (plane->HoldsPiece() && plane->selected == slot) {
        plane->SteerByKeys();  // held already (by a tap): the keys take it over where it is
        return;
    }
    if (tray->listView[(size_t)slot]->PickUp()) plane->SteerByKeys();
}

void KeyboardFocus::Step(Quelm_PlaneView* plane, bool play, const std::vector<GameObject*>& controls, int dir) {
    // One ring of stops: in play the playable pieces come first, then the controls.
    std::vector<int> slots = play ? PlayableSlots() : std::vector<int>{};
    const int n = (int)(slots.size() + controls.size());
    if (n == 0) return;
    int at = -1;
    if (play && plane->HoldsPiece() && plane->hold() != Hold::Pointer) {
        auto it = std::find(slots.begin(), slots.end(), plane->selected);
        if (it != slots.end()) at = (int)(it - slots.begin());
    } else if (focus_) {
        auto it = std::find(controls.begin(), controls.end(), focus_);
        if (it != controls.end()) at = (int)slots.size() + (int)(it - controls.begin());
    }
    int next;
    if (at < 0) {
        // The first step lands on the first piece in play, else on the panel's main action.
        GameObject* main = slots.empty() ? MainControl(controls) : nullptr;
        next = main ? (int)slots.size() + (int)(std::find(controls.begin(), controls.end(), main) - controls.begin())
                    : (dir > 0 ? 0 : n - 1);
    } else {
        next = ((at + dir) % n + n) % n;
    }
    if (next < (int)slots.size()) {
        Pick(plane, slots[(size_t)next]);
        return;
    }
    if (play && plane->HoldsPiece() && plane->hold() != Hold::Pointer) plane->PutBack();
    focus_ = controls[(size_t)(next - (int)slots.size())];
    visible_ = true;
}

void KeyboardFocus::MoveSpatially(const std::vector<GameObject*>& controls, Vector2 dir) {
    visible_ = true;
    if (!focus_) {
        focus_ = MainControl(controls);
        return;
    }
    // The nearest control that way; being off the line counts double.
    const Vector2 from = CentreOf(focus_);
    GameObject* best = nullptr;
    float bestScore = 1e30f;
    for (GameObject* g : controls) {
        if (g == focus_) continue;
        Vector2 d = CentreOf(g) - from;
        float along = d.x * dir.x + d.y * dir.y;
        if (along <= 1) continue;
        float across = std::fabs(d.x * dir.y - d.y * dir.x);
        float score = along + 2 * across;
        if (score < bestScore) bestScore = score, best = g;
    }
    if (best) focus_ = best;
}

void KeyboardFocus::Update() {
    const FrameInput& in = Input::Frame();
    if (in.pointerDown) visible_ = false;
    Quelm_MainObjControl* reg = Quelm_MainObjControl::Instant();
    Quelm_PlaneView* plane = reg ? reg->planeViewCrt : nullptr;
    const bool play = InPlay(plane);
    // A drag in progress keeps the piece for the pointer.
    const bool dragging = plane && plane->HoldsPiece() && plane->hold() == Hold::Pointer;
    const uint32_t navKeys = in.keysDown & ~(1u << (unsigned)Key::F3);
    std::vector<GameObject*> controls;
    if ((navKeys && !(play && dragging)) || (visible_ && (!play || focus_))) {
        controls = gameObject->scene->events().Controls();
        if (focus_ && !Contains(controls, focus_)) focus_ = nullptr;
        // A new panel on top: the ring moves to its main action.
        if (visible_ && !play && !focus_) focus_ = MainControl(controls);
    }
    if (navKeys && !(play && dragging)) {
        const bool held = play && plane->HoldsPiece();
        if (play) {
            const Key digits[] = {Key::Digit1, Key::Digit2, Key::Digit3};
            for (int k = 0; k < 3; ++k)
                if (in.KeyDown(digits[k])) Pick(plane, k);
        }
        if (in.KeyDown(Key::Tab)) Step(plane, play, controls, +1);
        if (in.KeyDown(Key::BackTab)) Step(plane, play, controls, -1);
        struct Arrow { Key key; int dr, dc; };
        const Arrow arrows[] = {{Key::Up, 1, 0}, {Key::Down, -1, 0}, {Key::Left, 0, -1}, {Key::Right, 0, 1}};
        for (const Arrow& a : arrows) {
            if (!in.KeyDown(a.key)) continue;
            if (held) {
                plane->SteerByKeys();  // a piece lifted by a tap is taken over by the keys
                plane->MoveByKeys(a.dr, a.dc);
                visible_ = true;
            } else if (!play || focus_) {
                MoveSpatially(controls, {(float)a.dc, (float)a.dr});
            }
        }
        if (in.KeyDown(Key::Enter) || in.KeyDown(Key::Space)) {
            if (held && plane->HoldsPiece()) {
                plane->SteerByKeys();
                plane->PlaceByKeys();
                visible_ = true;
            } else if (focus_ && visible_) {
                gameObject->scene->events().Press(focus_);
            } else if (!play) {
                focus_ = MainControl(controls);  // the first key shows where the focus is
                visible_ = true;
            }
        }
    }
    DrawRing(plane, play);
}

void KeyboardFocus::DrawRing(const Quelm_PlaneView* plane, bool play) {
    if (!ring) return;
    GameObject* go = ring->gameObject;
    Rect target{};
    bool has = false;
    float radius = 0;
    if (play && plane->HoldsPiece() && plane->hold() != Hold::Pointer) {
        // Around the piece in hand (on the board for the keys, lifted in the tray for a tap): it says
        // which piece is held without relying on its colour or size.
        Camera* cam = Camera::main();
        float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
        for (const Quelm_BrickCubeUnit* cell : plane->listBlock) {
            Vector3 p = cell->transform()->position();
            float h = cell->transform()->localScale.x * 0.5f;
            Vector2 a = cam->WorldToScreenPoint(Vector2{p.x - h, p.y - h}).xy();
            Vector2 b = cam->WorldToScreenPoint(Vector2{p.x + h, p.y + h}).xy();
            x0 = std::min({x0, a.x, b.x}), y0 = std::min({y0, a.y, b.y});
            x1 = std::max({x1, a.x, b.x}), y1 = std::max({y1, a.y, b.y});
        }
        if (cam && x1 > x0) target = {x0, y0, x1 - x0, y1 - y0}, has = true;
        radius = 24;
    } else if (visible_ && focus_ && focus_->activeInHierarchy()) {
        target = EventSystem::ScreenRect(focus_);
        has = true;
        radius = -1;  // round controls get a round ring, pills a pill
    }
    if (!has) {
        if (go->activeSelf()) go->SetActive(false);
        return;
    }
    RectTransform* parent = go->transform.parent()->gameObject->rect();
    Affine2 toCanvas = parent->ScreenMatrix().Inverse();
    Vector2 a = toCanvas.Apply({target.x, target.y}), b = toCanvas.Apply({target.xMax(), target.yMax()});
    Vector2 size{std::fabs(b.x - a.x) + 2 * ringPadding, std::fabs(b.y - a.y) + 2 * ringPadding};
    if (radius < 0) radius = std::min(size.x, size.y) / 2;
    RectTransform* r = go->rect();
    r->anchoredPosition = (a + b) * 0.5f;
    r->sizeDelta = size;
    if (ringSprite) ring->sprite = ringSprite(size, radius);
    if (!go->activeSelf()) go->SetActive(true);
}
