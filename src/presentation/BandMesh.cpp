/*
 * Builds the banded square as bare geometry and leaves the colours to the caller, who sets them by
 * vertex index.
 */
#include "presentation/BandMesh.h"

#include "platform/Graphics.h"

std::shared_ptr<Mesh> BandMesh::Make(int vertexCount, float f) {
    auto m = std::make_shared<Mesh>();
    m->vertices = {{-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, f, 0},  {0.5f, -f, 0},
                   {0.5f, -0.5f, 0}, {-0.5f, -0.5f, 0}, {-0.5f, -f, 0}, {-0.5f, f, 0}};
    // Any count other than 12 gives the eight-vertex mesh; 12 adds a centre column, so colours can
    // also vary sideways.
    if (vertexCount == 12) {
        m->vertices.insert(m->vertices.end(), {{0, 0.5f, 0}, {0, f, 0}, {0, -f, 0}, {0, -0.5f, 0}});
        m->triangles.assign(kTriangles12.begin(), kTriangles12.end());
    } else {
        m->triangles.assign(kTriangles8.begin(), kTriangles8.end());
    }
    return m;
}
