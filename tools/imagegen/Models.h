// The two generated models that are not part of the landscape: the arena's
// translucent force-field wall and the cosmic void hanging under its floor.
#pragma once

#include <filesystem>

namespace velmora::imagegen {

// OUTDIR/Forcefield/forcefield.obj, .mtl and forcefield_grid.png.
void writeForcefield(const std::filesystem::path& assets);

// OUTDIR/Void/void.obj, .mtl and void_diffuse.png.
void writeVoid(const std::filesystem::path& assets);

}  // namespace velmora::imagegen
