/*
 * Takes a burst from the pool, or makes one under this object when the pool is empty, then dresses
 * its sparks and sets it off.
 */
#include "presentation/BoomControl.h"

#include "platform/Graphics.h"
#include "platform/Scene.h"
#include "presentation/Boom.h"

GameObject* BoomControl::GetBoom() {
    if (listBoom.empty()) return gameObject->scene->Instantiate(boomPrefab, transform());
    GameObject* b = listBoom.back();
    // SetBoom switched it off when it was put back, so it is switched on again here.
    b->SetActive(true);
    listBoom.pop_back();
    return b;
}

void BoomControl::SetBoom(GameObject* boom) {
    boom->SetActive(false);
    listBoom.push_back(boom);
}

void BoomControl::ShowBoom(Vector3 pos, const Quelm_ColorData& data) {
    GameObject* b = GetBoom();
    if (!b) return;
    // Without a sprite in data the sparks keep the ones they have.
    if (data.sprite) {
        std::vector<SpriteRenderer*> sparks;
        b->GetComponentsInChildren<SpriteRenderer>(sparks);
        for (SpriteRenderer* s : sparks) s->sprite = data.sprite;
    }
    if (auto* boom = b->GetComponent<Boom>()) boom->ShowEffec({pos.x, pos.y});
}
