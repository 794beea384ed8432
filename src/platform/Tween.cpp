/*
 * Animates values over time and runs delayed calls, all held as Records in the current scene's
 * Tweens. The creation functions fill a Record and add it. The TweenHandle they return holds just
 * the id and looks the record up on each call, so settings chained onto an ended tween do nothing.
 * Tweens::Advance takes a live record through its delay, the capture of its start value, the eased
 * updates and the completion callback. Ending has two steps: killed hides a record from lookups at
 * once, and Advance erases it at the end of its pass, so indexes hold while callbacks run.
 */
#include "platform/Tween.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/Graphics.h"
#include "platform/Scene.h"
#include "platform/UI.h"

// The curves run from 0 at t = 0 to 1 at t = 1, but the Back pair leaves that range on the way: at
// t = 0.5 OutBack gives about 1.088 and InBack about -0.088. Setters must therefore accept values
// slightly beyond both ends.
float EaseEval(Ease e, float t) {
    switch (e) {
        case Ease::Linear: return t;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return t * (2 - t);
        case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
        case Ease::OutBack: {
            const float c1 = 1.70158f, c3 = c1 + 1;
            float u = t - 1;
            return 1 + c3 * u * u * u + c1 * u * u;
        }
        case Ease::InBack: {
            const float c1 = 1.70158f, c3 = c1 + 1;
            return c3 * t * t * t - c1 * t * t;
        }
        case Ease::InOutSine: return -(std::cos(Mathf::PI * t) - 1) / 2;
        case Ease::OutCubic: { float u = 1 - t; return 1 - u * u * u; }
    }
    return t;
}

uint64_t Tweens::Add(Record r) {
    // Ids count up from 1 and are not reused, so a default handle with id 0 matches no record.
    r.id = next_++;
    records_.push_back(std::move(r));
    return records_.back().id;
}
Tweens::Record* Tweens::Find(uint64_t id) {
    // The returned pointer is good only until records_ grows or is erased from; look the id up
    // again after running a callback.
    for (auto& r : records_)
        if (r.id == id && !r.killed) return &r;
    return nullptr;
}
size_t Tweens::Count() const {
    size_t n = 0;
    for (auto& r : records_) n += !r.killed;
    return n;
}
double Tweens::NextDeadline(float timeScale) const {
    double next = std::numeric_limits<double>::infinity();
    for (const auto& r : records_) {
        if (r.killed || (r.owner && r.owner->destroyed())) continue;
        // A tween on a hidden object changes nothing that is seen: only its end (and callback) is due.
        bool seen = r.apply && (!r.owner || r.owner->activeInHierarchy());
        double left;  // in the tween's own clock
        // A pending delay is reported alone, since a new deadline can be asked for once it is
        // over. Without one, the unseen rest counts: duration 2, 3 loops, 1 done and 0.5 elapsed
        // leave 2 * 2 - 0.5 = 3.5.
        if (r.delay > 0) left = r.delay;
        else if (seen) return 0;
        else if (r.loops < 0) continue;
        else left = (double)r.duration * (r.loops - r.loopsDone) - r.elapsed;
        if (!r.ignoreTimeScale) {
            if (timeScale <= 0) continue;  // stopped clock: never due
            // Converts to real seconds: 3.5 scaled seconds at time scale 0.5 take 7.
            left /= timeScale;
        }
        next = std::min(next, std::max(left, 0.0));
    }
    return next;
}

// Only marks the records, so it may be called from a callback while Advance is looping. A null
// owner matches the tweens without an owner, delayed calls among them.
void Tweens::KillOwner(GameObject* owner) {
    for (auto& r : records_)
        if (r.owner == owner) r.killed = true;
}

void Tweens::Advance(float sdt, float udt) {
    const size_t count = records_.size();  // tweens added by callbacks start next frame
    for (size_t i = 0; i < count; ++i) {
        Record& r = records_[i];
        if (r.killed) continue;
        if (r.owner && r.owner->destroyed()) { r.killed = true; continue; }
        float dt = r.ignoreTimeScale ? udt : sdt;
        // The part of the frame beyond the delay counts towards the tween: a delay of 0.1 with dt
        // 0.25 leaves dt = 0.15.
        if (r.delay > 0) {
            r.delay -= dt;
            if (r.delay > 0) continue;
            dt = -r.delay;
            r.delay = 0;
        }
        // begin waits until the delay is over, so the start value is the one in force then, not
        // the one at creation.
        if (!r.started) {
            r.started = true;
            if (r.begin) r.begin();
        }
        r.elapsed += dt;
        bool finished = false;
        // The overshoot is carried into the next loop to keep its rhythm: duration 1 and elapsed
        // 1.25 restart at 0.25. A zero duration gets here on its first update and skips the fmod,
        // which would give NaN.
        if (r.elapsed >= r.duration) {
            r.loopsDone++;
            if (r.loops >= 0 && r.loopsDone >= r.loops) finished = true;
            else r.elapsed = r.duration > 0 ? std::fmod(r.elapsed - r.duration, r.duration) : 0;
        }
        float frac = finished ? 1.f : (r.duration > 0 ? r.elapsed / r.duration : 1.f);
        bool backwards = r.loopType == LoopType::Yoyo && (r.loopsDone % 2 == 1);
        // loopsDone already includes the pass that just ended, so the parity is the reverse of the
        // line above. A Yoyo with 2 loops ends with loopsDone = 2, plays backwards and rests at
        // its start value.
        if (finished) backwards = r.loopType == LoopType::Yoyo && (r.loopsDone % 2 == 0);
        if (backwards) frac = 1 - frac;
        if (r.apply) r.apply(EaseEval(r.ease, frac));
        if (finished) {
            records_[i].killed = true;
            // The callback is moved out first because adding a record can reallocate the vector
            // and move the function while it runs.
            auto fn = std::move(records_[i].onComplete);
            if (fn) fn();  // may add records: r is not touched after this
        }
    }
    std::erase_if(records_, [](const Record& r) { return r.killed; });
}

namespace {
// Null when there is no current scene. The handle methods then do nothing, while creating a tween
// requires a scene.
Tweens* Current() { return Scene::Current() ? &Scene::Current()->tweens() : nullptr; }
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> fn) {
    if (auto* t = Current())
        if (auto* r = t->Find(id_)) r->onComplete = std::move(fn);
    return *this;
}
TweenHandle& TweenHandle::SetLoops(int loops, LoopType type) {
    if (auto* t = Current())
        if (auto* r = t->Find(id_)) { r->loops = loops; r->loopType = type; }
    return *this;
}
TweenHandle& TweenHandle::SetEase(Ease e) {
    if (auto* t = Current())
        if (auto* r = t->Find(id_)) r->ease = e;
    return *this;
}
TweenHandle& TweenHandle::SetDelay(float s) {
    if (auto* t = Current())
        if (auto* r = t->Find(id_)) r->delay = s;
    return *this;
}
TweenHandle& TweenHandle::SetUpdate(bool ignore) {
    if (auto* t = Current())
        if (auto* r = t->Find(id_)) r->ignoreTimeScale = ignore;
    return *this;
}
void TweenHandle::Kill(bool complete) {
    auto* t = Current();
    if (!t) return;
    auto* r = t->Find(id_);
    if (!r) return;
    r->killed = true;
    // Completing jumps straight to the end value, whatever loops remain, and then runs the
    // callback. A plain kill leaves the value where it is and drops the callback.
    if (complete) {
        if (r->apply) r->apply(1.f);
        auto fn = std::move(r->onComplete);
        if (fn) fn();
    }
}
bool TweenHandle::IsActive() const {
    auto* t = Current();
    return t && t->Find(id_) != nullptr;
}

// The wait is the duration of a record with no apply, so reaching its end does nothing but run fn.
TweenHandle Tween::DelayedCall(float delay, std::function<void()> fn, bool ignoreTimeScale) {
    Tweens::Record r{};
    r.owner = nullptr;
    r.duration = delay;
    r.onComplete = std::move(fn);
    r.ease = Ease::Linear;
    r.ignoreTimeScale = ignoreTimeScale;
    return TweenHandle(Current()->Add(std::move(r)));
}

TweenHandle Tween::To(GameObject* owner, std::function<float()> get, std::function<void(float)> set, float to,
                      float duration) {
    // begin writes the start value and apply reads it. They are separate function objects, so the
    // value lives in shared storage that both keep alive.
    auto from = std::make_shared<float>(0);
    Tweens::Record r{};
    r.owner = owner;
    r.duration = duration;
    r.begin = [from, get] { *from = get(); };
    r.apply = [from, set, to](float t) { set(*from + (to - *from) * t); };
    return TweenHandle(Current()->Add(std::move(r)));
}

namespace {
// A tween of one Vector3 field of a transform, from the value it holds when the tween starts.
TweenHandle TweenField(Transform* tr, Vector3 Transform::*field, Vector3 to, float duration) {
    auto from = std::make_shared<Vector3>();
    Tweens::Record r{};
    r.owner = tr->gameObject;
    r.duration = duration;
    r.begin = [from, tr, field] { *from = tr->*field; };
    // Unclamped, so that the Back curves can overshoot the target.
    r.apply = [from, tr, field, to](float t) { tr->*field = Mathf::LerpUnclamped(*from, to, t); };
    return TweenHandle(Current()->Add(std::move(r)));
}
}  // namespace

TweenHandle Tween::ScaleTo(Transform* tr, Vector3 to, float duration) {
    return TweenField(tr, &Transform::localScale, to, duration);
}

TweenHandle Tween::MoveTo(Transform* tr, Vector3 to, float duration) {
    return TweenField(tr, &Transform::localPosition, to, duration);
}

TweenHandle Tween::Fade(CanvasGroup* g, float to, float duration) {
    return To(g->gameObject, [g] { return g->alpha; }, [g](float a) { g->alpha = a; }, to, duration);
}
TweenHandle Tween::Fade(Graphic* g, float to, float duration) {
    return To(g->gameObject, [g] { return g->color.a; }, [g](float a) { g->color.a = a; }, to, duration);
}
TweenHandle Tween::Fade(SpriteRenderer* s, float to, float duration) {
    return To(s->gameObject, [s] { return s->color.a; }, [s](float a) { s->color.a = a; }, to, duration);
}
void Tween::KillAll(GameObject* owner) {
    if (auto* t = Current()) t->KillOwner(owner);
}
