/*
 * Keeps idle particle objects on a last-in, first-out list. A spawn pops one, or instantiates when
 * the list is empty, and a timed routine pushes it back.
 */
#include "presentation/Quelm_EffectCtr.h"

#include "platform/Scene.h"

void Quelm_EffectCtr::Preload() {
    listParticlesDisable.clear();
    CreateFirst();
}

void Quelm_EffectCtr::CreateFirst() {
    std::vector<GameObject*> made;
    // Takes every object before returning one; handing each back at once would let the next turn
    // reuse it, so only one would be made.
    for (int32_t i = 0; i < preload; ++i) made.push_back(GetParticle());
    for (GameObject* p : made) SetParticle(p);
}

GameObject* Quelm_EffectCtr::GetParticle() {
    if (listParticlesDisable.empty()) return gameObject->scene->Instantiate(particlePrefabs, transform());
    GameObject* p = listParticlesDisable.back();
    listParticlesDisable.pop_back();
    p->SetActive(true);
    return p;
}

void Quelm_EffectCtr::SetParticle(GameObject* particle) {
    if (!particle) return;
    listParticlesDisable.push_back(particle);
    particle->SetActive(false);
}

void Quelm_EffectCtr::Effect(Vector2 pos) {
    GameObject* p = GetParticle();
    if (!p) return;
    p->transform.SetPosition({pos.x, pos.y, 0});
    StartRoutine(WaitDisable(p));
}

Routine Quelm_EffectCtr::WaitDisable(GameObject* particle) {
    co_await WaitSeconds(0.8f);
    SetParticle(particle);
}
