#pragma once
// The unit square cut into horizontal bands, shared by the gradient quads.
//   Vertices (x, y in -0.5..0.5, z 0), f the band half-height:
//     0 (-0.5, 0.5)  1 (0.5, 0.5)  2 (0.5, f)  3 (0.5, -f)  4 (0.5, -0.5)  5 (-0.5, -0.5)
//     6 (-0.5, -f)   7 (-0.5, f)   8 (0, 0.5)  9 (0, f)     10 (0, -f)     11 (0, -0.5)
#include <array>
#include <memory>

struct Mesh;

namespace BandMesh {
// Three bands of two triangles, top to bottom (vertices 0-7).
inline constexpr std::array<int, 18> kTriangles8 = {0, 1, 7, 7, 1, 2, 7, 2, 6, 6, 2, 3, 6, 3, 5, 5, 3, 4};
// Left half top to bottom, then right half (vertices 0-11).
inline constexpr std::array<int, 36> kTriangles12 = {0, 8, 7, 7, 8, 9, 7, 9, 6, 6, 9, 10, 6, 10, 5, 5, 10, 11,
                                                     8, 1, 9, 9, 1, 2, 9, 2, 10, 10, 2, 3, 10, 3, 11, 11, 3, 4};
// A mesh of 8 or 12 vertices with its triangle list and no vertex colours.
std::shared_ptr<Mesh> Make(int vertexCount, float f);
}  // namespace BandMesh
