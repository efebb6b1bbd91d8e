#pragma once

#include <cstdint>
#include <memory>

#include "engine/Fracture/Fragment.h"
#include "engine/Render/Mesh.h"

namespace Engine {

struct ShellFractureOptions {
    int pieces = 8;          // wanted number of cells; a cell may yield several separate parts
    std::uint32_t seed = 1;  // the same seed and mesh always give the same fragments
    // Levels of smaller pieces made ahead for each fragment (0: none).
    int depth = 0;
    int piecesBelow = 4;  // cells per fragment on the levels below
};

// Splits a closed mesh (outward winding; cavities as inward-facing surfaces inside it, as in a
// rock around an item holder or an egg) into fragments: the Voronoi cells of seeded points spread
// through the material, each clipped to the shell with its cuts capped so every fragment is closed
// again and can be split further. The fragments' volumes add up to the shell's.
class ShellFracture {
public:
    static FragmentList Split(const Mesh& shell, const ShellFractureOptions& options);

    // Signed volume of a closed mesh (negative when inside out; cavities count negative).
    static double SignedVolume(const Mesh& mesh);
    // Edges used by only one triangle or not matched by an opposite one, after welding positions
    // closer than `tolerance`: 0 for a closed, consistently wound mesh.
    static int OpenEdgeCount(const Mesh& mesh, float tolerance = 1e-5f);
};

}  // namespace Engine
