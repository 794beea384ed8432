#pragma once
// Gradient squares coloured from their material's "_Color0", "_Color1", "_Color23" and "_Color67":
//   QuadCenterColor  8 vertices, three bands; the middle band blends across from _Color67 to _Color23.
//   QuadLerpColor    12 vertices, three bands split at the centre line.
// Each adds its MeshFilter and MeshRenderer and builds its mesh at creation; SetColor (re)colours it.
#include <memory>

#include "platform/Object.h"

struct Material;
struct Mesh;

class QuadCenterColor : public Component {
public:
    Material* bgMat = nullptr;  // scene
    float f = 0.2f;

    void Awake() override;
    void SetColor();
    const Mesh* builtMesh() const { return mesh.get(); }

protected:
    explicit QuadCenterColor(int vertexCount, float f0) : f(f0), vertexCount_(vertexCount) {}
    Color color0, color1, color23, color67, color4, color5;
    std::shared_ptr<Mesh> mesh;

public:
    QuadCenterColor() : QuadCenterColor(8, 0.2f) {}

private:
    void ReadColors();
    int vertexCount_;
};

class QuadLerpColor : public QuadCenterColor {
public:
    QuadLerpColor() : QuadCenterColor(12, 0.25f) {}
    float f2 = 0.25f;  // kept for the scene; nothing reads it
    void SetColor();

private:
    Color color8, color9, color10, color11;
};
