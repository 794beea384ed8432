/*
 * Plays one burst over the object's children. Awake records each child with its renderer and rest
 * position, and ShowEffec, which relies on those lists, puts everything back to rest and starts
 * one FadeOut routine per child. The routines share the duration, speed and spin drawn in Reset.
 */
#include "presentation/Boom.h"

#include "platform/Graphics.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "presentation/Motion.h"

void Boom::Awake() {
    startColor = {1, 1, 1, 1};
    targetColor = {1, 1, 1, 0};
    for (Transform* ch : transform()->children()) {
        listTrans.push_back(ch);
        // A child without a SpriteRenderer leaves a null here, so the three lists keep the same
        // indexes.
        listRender.push_back(ch->gameObject->GetComponent<SpriteRenderer>());
        listPos.push_back({ch->localPosition.x, ch->localPosition.y});
    }
}

void Boom::ShowEffec(Vector2 pos) {
    transform()->SetPosition({pos.x, pos.y, 0});
    Reset();
    for (int i = 0; i < (int)listTrans.size(); ++i) StartRoutine(FadeOut(i));
}

void Boom::Reset() {
    // Drawn once per burst, not per spark, so all sparks rise and fade in step; only the sideways
    // drift differs.
    duration = Random::Range(durationMin, durationMax);
    speed0 = Random::Range(speed0Min, speed0Max);
    r = Random::Range(rMin, rMax);
    for (size_t i = 0; i < listTrans.size(); ++i) {
        listTrans[i]->localPosition = {listPos[i].x, listPos[i].y, 0};
        listTrans[i]->localEulerAngles = {0, 0, 0};
        listTrans[i]->localScale = {1, 1, 1};
        if (listRender[i]) listRender[i]->color = startColor;
    }
}

void Boom::SetBoom() { gameObject->scene->Destroy(gameObject); }

Routine Boom::FadeOut(int index) {
    float timer = 0;
    // With speedX 4 the drift lies between -2 and 2 units per second.
    float localX = Random::Range(-0.5f, 0.5f);
    Transform* tr = listTrans[(size_t)index];
    SpriteRenderer* sr = listRender[(size_t)index];
    const Vector2 p0 = listPos[(size_t)index];
    const bool still = Motion::Reduced();  // the sparks fade where they are
    while (timer < duration) {
        timer += Time::deltaTime();
        float k = timer / duration;
        if (!still) {
            // The position is worked out from the elapsed time, not added up: with speed0 4 and G
            // -10 a spark is 0.8 above its start at 0.4 s.
            tr->localPosition = {p0.x + GetX(timer, localX), p0.y + GetY(timer), 0};
            float s = Mathf::Lerp(1.f, 0.f, k);
            tr->localScale = {s, s, 0};
            tr->localEulerAngles.z += r * Time::deltaTime();
        }
        if (sr) sr->color = Mathf::Lerp(startColor, targetColor, k);
        co_await NextFrame();
    }
    // Only the last child's routine ends the burst, which works because they all run for the same
    // duration.
    if (index + 1 == (int)listTrans.size()) SetBoom();
}
