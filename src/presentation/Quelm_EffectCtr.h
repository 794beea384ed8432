#pragma once
// A stack pool of particle-effect objects: Effect shows one at a place and takes it back 0.8 s later.
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/Object.h"

class Scene;
using Prefab = std::function<GameObject*(Scene&)>;

class Quelm_EffectCtr : public Component {
public:
    Prefab particlePrefabs;  // scene
    std::vector<GameObject*> listParticlesDisable;
    int32_t preload = 3;

    void Preload();
    void Effect(Vector2 pos);
    GameObject* GetParticle();
    void SetParticle(GameObject* particle);

private:
    void CreateFirst();
    Routine WaitDisable(GameObject* particle);
};
