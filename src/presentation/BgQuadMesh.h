#pragma once
// A two-colour gradient square: top band color0, bottom band color1, the middle band blending between.
// Built when the object starts, onto the MeshFilter and MeshRenderer the object already carries.
#include "platform/Object.h"

struct Material;

class BgQuadMesh : public Component {
public:
    Material* bgMat = nullptr;  // scene
    Color color0, color1;       // scene
    float f = 0.2f;             // band half-height

    void Start() override;
    void Recolour();  // color0 and color1 again onto the built mesh (nothing before Start)
};
