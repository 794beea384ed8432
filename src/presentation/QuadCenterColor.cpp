/*
 * Builds a banded mesh on waking and colours its vertices from the material when SetColor is
 * called. Awake must run first, as SetColor does nothing without a mesh. Colours are read again on
 * each call, so material changes show only after another call.
 */
#include "presentation/QuadCenterColor.h"

#include "platform/Graphics.h"
#include "presentation/BandMesh.h"

void QuadCenterColor::Awake() {
    auto* filter = gameObject->AddComponent<MeshFilter>();
    auto* renderer = gameObject->AddComponent<MeshRenderer>();
    mesh = BandMesh::Make(vertexCount_, f);
    if (bgMat) renderer->material = *bgMat;
    filter->mesh = mesh;
}

void QuadCenterColor::ReadColors() {
    Material none;
    const Material& m = bgMat ? *bgMat : none;
    color0 = m.GetColor("_Color0");
    color1 = m.GetColor("_Color1");
    color23 = m.GetColor("_Color23");
    color67 = m.GetColor("_Color67");
    color4 = color1;
    color5 = color0;
}

void QuadCenterColor::SetColor() {
    if (!mesh) return;  // not built yet
    ReadColors();
    mesh->colors = {color0, color1, color23, color23, color4, color5, color67, color67};
}

void QuadLerpColor::SetColor() {
    if (!mesh) return;
    // This replaces the whole colour list and reads color0 and color67, so it must come first; the
    // four appended below then always make twelve.
    QuadCenterColor::SetColor();  // the first eight, as the centre-coloured square
    color9 = color10 = color67;
    color8 = color11 = color0;
    mesh->colors.insert(mesh->colors.end(), {color8, color9, color10, color11});
}
