#pragma once
// A stack pool of bursts.
#include <functional>
#include <vector>

#include "platform/Object.h"
#include "presentation/Quelm_ColorData.h"

class Scene;
using Prefab = std::function<GameObject*(Scene&)>;

class BoomControl : public Component {
public:
    Prefab boomPrefab;               // scene
    std::vector<GameObject*> listBoom;

    GameObject* GetBoom();
    void SetBoom(GameObject* boom);
    // Throws a burst at pos, its sparks tinted like the block colour of data.
    void ShowBoom(Vector3 pos, const Quelm_ColorData& data);
};
