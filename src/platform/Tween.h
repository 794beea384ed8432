#pragma once
// Tweens and delayed calls, advanced in phase 6 of the frame.
//   Tween::DelayedCall(0.3f, [] { ... });
//   Tween::ScaleTo(tr, {1.2f, 1.2f, 1}, 0.4f).SetLoops(-1, LoopType::Yoyo);
//   Tween::Fade(group, 0, 0.25f).OnComplete([] { ... });
// A tween whose owner object was destroyed stops quietly. Delayed calls count scaled time unless
// SetUpdate(true) (ignore the time scale) is asked.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/Math.h"

class GameObject;
class Transform;
class CanvasGroup;
class Graphic;
class SpriteRenderer;

enum class LoopType { Restart, Yoyo };
enum class Ease { Linear, InQuad, OutQuad, InOutQuad, OutBack, InOutSine, OutCubic, InBack };
float EaseEval(Ease e, float t);

class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(uint64_t id) : id_(id) {}
    TweenHandle& OnComplete(std::function<void()> fn);
    TweenHandle& SetLoops(int loops, LoopType type = LoopType::Restart);  // -1 = forever
    TweenHandle& SetEase(Ease e);
    TweenHandle& SetDelay(float seconds);
    TweenHandle& SetUpdate(bool ignoreTimeScale);
    void Kill(bool complete = false);
    bool IsActive() const;
    uint64_t id() const { return id_; }

private:
    uint64_t id_ = 0;
};

class Tweens {
public:
    struct Record {
        uint64_t id;
        GameObject* owner;  // may be null
        std::function<void(float)> apply;  // eased fraction 0..1
        std::function<void()> begin;       // captures start values at the first update
        std::function<void()> onComplete;
        float duration, elapsed = 0, delay = 0;
        int loops = 1, loopsDone = 0;
        LoopType loopType = LoopType::Restart;
        Ease ease = Ease::OutQuad;
        bool ignoreTimeScale = false, started = false, killed = false;
    };
    uint64_t Add(Record r);
    Record* Find(uint64_t id);
    void Advance(float scaledDt, float unscaledDt);
    void KillOwner(GameObject* owner);
    size_t Count() const;
    // Real seconds until a tween next needs a frame, at this time scale: 0 while one moves something
    // that can be seen, the time to the next delayed call or completion otherwise; infinity if none.
    double NextDeadline(float timeScale) const;

private:
    std::vector<Record> records_;
    uint64_t next_ = 1;
};

class Tween {
public:
    static TweenHandle DelayedCall(float delay, std::function<void()> fn, bool ignoreTimeScale = false);
    static TweenHandle To(GameObject* owner, std::function<float()> get, std::function<void(float)> set, float to,
                          float duration);
    static TweenHandle ScaleTo(Transform* t, Vector3 to, float duration);
    static TweenHandle MoveTo(Transform* t, Vector3 toLocal, float duration);
    static TweenHandle Fade(CanvasGroup* g, float to, float duration);
    static TweenHandle Fade(Graphic* g, float to, float duration);
    static TweenHandle Fade(SpriteRenderer* s, float to, float duration);
    static void KillAll(GameObject* owner);
};
