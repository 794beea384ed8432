#pragma once
// A stateless toolkit of small timed routines that move, scale, rotate, fade and shake objects and UI
// elements, a few instant setters and one easing curve. Callers start the routines on a host of their own:
//   host->StartRoutine(Quelm_EffectController::Scale(go, {1, 1, 1}, 0.25f, [] { ... }));
//
// Every duration routine runs its first step inside the starting call (start values are captured there)
// and one step per frame after that, in one of two orders:
//   A  apply the value for the current elapsed time, then add the frame time (the first frame shows the
//      start value);
//   B  add the frame time first, then apply (the first frame is already one frame in).
// It keeps stepping while elapsed <= duration (MoveLocalWaiter: <) and then applies its completion action.
// Fractions are clamped to [0, 1] unless noted. Durations must be greater than zero.
// A routine stops silently, without its completion action, when its host is deactivated or destroyed,
// and also when the object it animates is destroyed. A missing object or component logs one error line
// and ends the routine.
//
// Properties: mesh alpha = the "_alpha" float of the MeshRenderer's material; sprite colour =
// SpriteRenderer::color; UI colour = Graphic::color (Image or Text).
#include <functional>

#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/Routine.h"

class Quelm_EffectController {
public:
    using Callback0 = std::function<void()>;  // may be empty: then it is not called

    // Finishes once `time` seconds of real time have passed since its first step (<= 0: at once).
    static Routine WaitForRealSeconds(float time);

    // Local position, scaled time, order A; stops early (snap to `to`, fn) as soon as the object's own
    // active flag is off.
    static Routine MoveLocal(GameObject* object, Vector3 to, float duration, Callback0 fn);
    // Waits `time` scaled seconds, then moves x and z only (local y untouched), order A, no callback.
    static Routine MoveLocalWaiter(GameObject* object, Vector3 to, float duration, float time);
    // World position, scaled time, order A.
    static Routine Move(GameObject* object, Vector3 to, float duration, Callback0 fn);
    // Anchored position, scaled time, order B; no final write (the clamped last frame lands on `to`).
    static Routine MoveAnchor(RectTransform* element, Vector2 to, float duration, Callback0 fn);
    static void MoveAnchorNow(GameObject* object, Vector2 to);
    // Local scale eased by quartEaseInOut of the unclamped fraction, scaled time, order B; no final write,
    // so the last scale may stop marginally short of `to`.
    static Routine Scale(GameObject* object, Vector3 to, float duration, Callback0 fn);

    // Mesh alpha 0 -> 1 / 1 -> 0, scaled time, order A.
    static Routine FadeIn(GameObject* object, float duration);
    static Routine FadeOut(GameObject* object, float duration);
    // Sprite alpha 1 -> 0 (unclamped, may end slightly negative), scaled time, order B; then deactivates
    // the object.
    static Routine FadeOutSprite(GameObject* object, float duration);
    static void FadeInSpriteNow(GameObject* object);
    static void FadeOutNow(GameObject* object);
    static void FadeInNow(GameObject* object);

    // UI colour alpha, unscaled time (they run while the time scale is 0), order B; r, g, b stay those
    // found at the first step.
    static void FadeOutCanvasNow(GameObject* object);
    static Routine FadeInCanvas(GameObject* object, float duration);
    static Routine FadeOutCanvas(GameObject* object, float duration);
    static Routine FadeInCanvasTo(GameObject* object, float duration, float a);
    static void FadeInCanvasNow(GameObject* object);

    // Waits `duration` scaled seconds, then deactivates the object and calls fn.
    static Routine DeActive(GameObject* object, float duration, Callback0 fn);

    // 0 -> 0, 0.5 -> 0.5, 1 -> 1; the input is not clamped (above 1 it gives 1 - 8(t - 1)^4).
    static float quartEaseInOut(float time);

    // Local y only (x as found at each step, z kept), scaled time, order A.
    static Routine MoveLocalSpecial(GameObject* object, Vector3 to, float duration);
    // Shakes the world position by up to |shakeRange| on each axis for `duration` unscaled seconds, then
    // puts it back exactly where it started.
    static Routine StartShakeGO(GameObject* object, float shakeRange, float duration);
    // Local Euler angles, linear in degrees (no shortest-path wrap), scaled time, order B.
    static Routine RotateLocalZ(GameObject* object, Vector3 to, float duration);

private:
    static Routine Glide(GameObject* object, Vector3 to, float duration, Callback0 fn, const char* op,
                         Vector3 (*get)(const Transform&), void (*put)(Transform&, Vector3), bool whileActive,
                         bool strict);
    static Routine FadeMesh(GameObject* object, float duration, float from, float to, const char* op);
    static Routine FadeCanvas(GameObject* object, float duration, float from, float to, const char* op);
    static float RandomShakeRange(float range);  // uniform in [-|range|, |range|], both ends possible
};
