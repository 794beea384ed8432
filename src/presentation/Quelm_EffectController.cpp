// Quelm_EffectController: moves · scale · mesh and sprite fades · UI fades · shake, rotation, easing.
// Each duration routine is written as its steps: the code before the first co_await is the first step.
#include "presentation/Quelm_EffectController.h"

#include <string>

#include "platform/Graphics.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Time.h"
#include "platform/UI.h"

namespace {
constexpr const char* kAlpha = "_alpha";

// A caller's mistake ends the routine with one line instead of touching a null pointer.
bool Missing(const void* p, const char* op, const char* what) {
    if (p) return false;
    Log::Error(std::string("Quelm_EffectController::") + op + ": " + what + " is missing");
    return true;
}

template <class T> T* Find(GameObject* object, const char* op, const char* what) {
    if (Missing(object, op, "object")) return nullptr;
    T* c = object->GetComponent<T>();
    Missing(c, op, what);
    return c;
}

// The loop of every order-B routine: the frame time first, then apply(elapsed / duration), unclamped.
// Ends quietly once the object is destroyed; the caller checks destroyed() before its own ending.
template <class Apply>
Routine OrderB(GameObject* object, float duration, bool unscaled, Apply apply) {
    float elapsed = 0;
    while (elapsed <= duration) {
        elapsed += unscaled ? Time::unscaledDeltaTime() : Time::deltaTime();
        apply(elapsed / duration);
        co_await NextFrame();
        if (object->destroyed()) co_return;
    }
}
}  // namespace

Routine Quelm_EffectController::WaitForRealSeconds(float time) {
    const float start = Time::realtimeSinceStartup();
    while (Time::realtimeSinceStartup() < start + time) co_await NextFrame();
}

// ---- Moves
// The moves' one loop (order A): from the value get() finds at the first step towards `to`, then put(to)
// and fn. whileActive also ends it, the same way, once the object's own active flag is off; strict stops
// the loop at elapsed < duration instead of <=.
Routine Quelm_EffectController::Glide(GameObject* object, Vector3 to, float duration, Callback0 fn, const char* op,
                                      Vector3 (*get)(const Transform&), void (*put)(Transform&, Vector3),
                                      bool whileActive, bool strict) {
    if (Missing(object, op, "object")) co_return;
    float elapsed = 0;
    const Vector3 from = get(object->transform);
    while ((strict ? elapsed < duration : elapsed <= duration) && (!whileActive || object->activeSelf())) {
        put(object->transform, Mathf::Lerp(from, to, elapsed / duration));
        elapsed += Time::deltaTime();
        co_await NextFrame();
        if (object->destroyed()) co_return;
    }
    put(object->transform, to);
    if (fn) fn();
}

namespace {
Vector3 LocalPosition(const Transform& t) { return t.localPosition; }
Vector3 WorldPosition(const Transform& t) { return t.position(); }
void PutLocal(Transform& t, Vector3 p) { t.localPosition = p; }
void PutWorld(Transform& t, Vector3 p) { t.SetPosition(p); }
void PutLocalY(Transform& t, Vector3 p) { t.localPosition = {t.localPosition.x, p.y, t.localPosition.z}; }
void PutLocalXZ(Transform& t, Vector3 p) { t.localPosition = {p.x, t.localPosition.y, p.z}; }
}  // namespace

Routine Quelm_EffectController::MoveLocal(GameObject* object, Vector3 to, float duration, Callback0 fn) {
    return Glide(object, to, duration, std::move(fn), "MoveLocal", LocalPosition, PutLocal, true, false);
}

Routine Quelm_EffectController::MoveLocalWaiter(GameObject* object, Vector3 to, float duration, float time) {
    if (Missing(object, "MoveLocalWaiter", "object")) co_return;
    co_await WaitSeconds(time);
    if (object->destroyed()) co_return;
    co_await Glide(object, to, duration, nullptr, "MoveLocalWaiter", LocalPosition, PutLocalXZ, false, true);
}

Routine Quelm_EffectController::Move(GameObject* object, Vector3 to, float duration, Callback0 fn) {
    return Glide(object, to, duration, std::move(fn), "Move", WorldPosition, PutWorld, false, false);
}

Routine Quelm_EffectController::MoveLocalSpecial(GameObject* object, Vector3 to, float duration) {
    return Glide(object, to, duration, nullptr, "MoveLocalSpecial", LocalPosition, PutLocalY, false, false);
}

Routine Quelm_EffectController::MoveAnchor(RectTransform* element, Vector2 to, float duration, Callback0 fn) {
    if (Missing(element, "MoveAnchor", "UI element")) co_return;
    GameObject* object = element->gameObject;
    const Vector2 from = element->anchoredPosition;
    co_await OrderB(object, duration, false, [=](float f) { element->anchoredPosition = Mathf::Lerp(from, to, f); });
    if (object->destroyed()) co_return;
    if (fn) fn();
}

void Quelm_EffectController::MoveAnchorNow(GameObject* object, Vector2 to) {
    if (auto* r = Find<RectTransform>(object, "MoveAnchorNow", "RectTransform")) r->anchoredPosition = to;
}

// ---- Scale
Routine Quelm_EffectController::Scale(GameObject* object, Vector3 to, float duration, Callback0 fn) {
    if (Missing(object, "Scale", "object")) co_return;
    const Vector3 from = object->transform.localScale;
    co_await OrderB(object, duration, false,
                    [=](float f) { object->transform.localScale = Mathf::Lerp(from, to, quartEaseInOut(f)); });
    if (object->destroyed()) co_return;
    if (fn) fn();
}

// ---- Mesh and sprite fades
// The two mesh fades: alpha set to from in the first step, then order A, landing on to.
Routine Quelm_EffectController::FadeMesh(GameObject* object, float duration, float from, float to, const char* op) {
    auto* mesh = Find<MeshRenderer>(object, op, "MeshRenderer");
    if (!mesh) co_return;
    mesh->material.SetFloat(kAlpha, from);
    float elapsed = 0;
    while (elapsed <= duration) {
        mesh->material.SetFloat(kAlpha, Mathf::Lerp(from, to, elapsed / duration));
        elapsed += Time::deltaTime();
        co_await NextFrame();
        if (object->destroyed()) co_return;
    }
    mesh->material.SetFloat(kAlpha, to);
}

Routine Quelm_EffectController::FadeIn(GameObject* object, float duration) {
    return FadeMesh(object, duration, 0, 1, "FadeIn");
}

Routine Quelm_EffectController::FadeOut(GameObject* object, float duration) {
    return FadeMesh(object, duration, 1, 0, "FadeOut");
}

Routine Quelm_EffectController::FadeOutSprite(GameObject* object, float duration) {
    auto* sprite = Find<SpriteRenderer>(object, "FadeOutSprite", "SpriteRenderer");
    if (!sprite) co_return;
    const Color c = sprite->color;
    co_await OrderB(object, duration, false, [=](float f) { sprite->color = {c.r, c.g, c.b, 1 - f}; });
    if (object->destroyed()) co_return;
    object->SetActive(false);
}

void Quelm_EffectController::FadeInSpriteNow(GameObject* object) {
    if (auto* s = Find<SpriteRenderer>(object, "FadeInSpriteNow", "SpriteRenderer")) s->color.a = 1;
}
void Quelm_EffectController::FadeOutNow(GameObject* object) {
    if (auto* m = Find<MeshRenderer>(object, "FadeOutNow", "MeshRenderer")) m->material.SetFloat(kAlpha, 0);
}
void Quelm_EffectController::FadeInNow(GameObject* object) {
    if (auto* m = Find<MeshRenderer>(object, "FadeInNow", "MeshRenderer")) m->material.SetFloat(kAlpha, 1);
}

// ---- UI fades (unscaled time)
void Quelm_EffectController::FadeOutCanvasNow(GameObject* object) {
    if (auto* g = Find<Graphic>(object, "FadeOutCanvasNow", "UI graphic")) g->color.a = 0;
}
void Quelm_EffectController::FadeInCanvasNow(GameObject* object) {
    if (auto* g = Find<Graphic>(object, "FadeInCanvasNow", "UI graphic")) g->color.a = 1;
}

// The three UI fades: alpha set to from in the first step, then order B on unscaled time, landing on to.
Routine Quelm_EffectController::FadeCanvas(GameObject* object, float duration, float from, float to, const char* op) {
    auto* g = Find<Graphic>(object, op, "UI graphic");
    if (!g) co_return;
    const Color c = g->color;
    g->color = c.WithAlpha(from);
    co_await OrderB(object, duration, true, [=](float f) { g->color = c.WithAlpha(Mathf::Lerp(from, to, f)); });
    if (object->destroyed()) co_return;
    g->color = c.WithAlpha(to);
}

Routine Quelm_EffectController::FadeInCanvas(GameObject* object, float duration) {
    return FadeCanvas(object, duration, 0, 1, "FadeInCanvas");
}

Routine Quelm_EffectController::FadeOutCanvas(GameObject* object, float duration) {
    return FadeCanvas(object, duration, 1, 0, "FadeOutCanvas");
}

Routine Quelm_EffectController::FadeInCanvasTo(GameObject* object, float duration, float a) {
    return FadeCanvas(object, duration, 0, a, "FadeInCanvasTo");
}

Routine Quelm_EffectController::DeActive(GameObject* object, float duration, Callback0 fn) {
    if (Missing(object, "DeActive", "object")) co_return;
    co_await WaitSeconds(duration);
    if (object->destroyed()) co_return;
    object->SetActive(false);
    if (fn) fn();
}

// ---- Easing, shake, rotation
float Quelm_EffectController::quartEaseInOut(float time) {
    const float u = 2 * time;
    if (u < 1) return 0.5f * u * u * u * u;
    const float v = u - 2;
    return -0.5f * (v * v * v * v - 2);
}

Routine Quelm_EffectController::StartShakeGO(GameObject* object, float shakeRange, float duration) {
    if (Missing(object, "StartShakeGO", "object")) co_return;
    float counter = 0;
    const Vector3 rest = object->transform.position();
    while (counter < duration) {
        counter += Time::unscaledDeltaTime();
        // Drawn one by one: the order x, y, z is part of a seeded run's outcome.
        const float x = RandomShakeRange(shakeRange);
        const float y = RandomShakeRange(shakeRange);
        const float z = RandomShakeRange(shakeRange);
        object->transform.SetPosition(rest + Vector3{x, y, z});
        co_await NextFrame();
        if (object->destroyed()) co_return;
    }
    object->transform.SetPosition(rest);
}

float Quelm_EffectController::RandomShakeRange(float range) {
    const float r = Mathf::Abs(range);
    return Random::Range(-r, r);
}

Routine Quelm_EffectController::RotateLocalZ(GameObject* object, Vector3 to, float duration) {
    if (Missing(object, "RotateLocalZ", "object")) co_return;
    const Vector3 from = object->transform.localEulerAngles;
    co_await OrderB(object, duration, false,
                    [=](float f) { object->transform.localEulerAngles = Mathf::Lerp(from, to, f); });
    if (object->destroyed()) co_return;
    object->transform.localEulerAngles = to;
}
