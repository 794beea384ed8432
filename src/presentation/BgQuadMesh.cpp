/*
 * Builds the eight-vertex band mesh and hands it to the object's own filter in Start; Recolour
 * later repaints that same mesh in place.
 */
#include "presentation/BgQuadMesh.h"

#include "platform/Graphics.h"
#include "platform/Log.h"
#include "presentation/BandMesh.h"

void BgQuadMesh::Start() {
    auto mesh = BandMesh::Make(8, f);
    mesh->colors.assign(8, color0);
    // Vertices 3 to 6 lie at -f and -0.5, so with f 0.2 the blend runs from y 0.2 down to -0.2.
    for (int i : {3, 4, 5, 6}) mesh->colors[(size_t)i] = color1;
    auto* filter = GetComponent<MeshFilter>();
    auto* renderer = GetComponent<MeshRenderer>();
    if (!filter || !renderer) {
        Log::Error("BgQuadMesh on '" + gameObject->name + "' needs a MeshFilter and a MeshRenderer; nothing drawn");
        return;
    }
    if (bgMat) renderer->material = *bgMat;
    filter->mesh = std::move(mesh);
}

void BgQuadMesh::Recolour() {
    auto* filter = GetComponent<MeshFilter>();
    if (!filter || !filter->mesh || filter->mesh->colors.size() != 8) return;
    filter->mesh->colors.assign(8, color0);
    for (int i : {3, 4, 5, 6}) filter->mesh->colors[(size_t)i] = color1;
}
