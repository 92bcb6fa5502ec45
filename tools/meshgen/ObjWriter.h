// Writes a Model as OBJ + MTL + PNG files. Numbers are printed with fixed
// precision and identical positions, normals and texture coordinates are
// shared by text, which keeps flat-shaded files small and the output
// byte-for-byte repeatable.
#pragma once

#include "meshgen/Model.h"

#include <filesystem>

namespace velmora::meshgen {

// Writes OUTDIR/folder/baseName.obj, .mtl and the textures; throws
// std::runtime_error when a file cannot be written.
void writeModel(const Model& model, const std::filesystem::path& assetsDir);

}  // namespace velmora::meshgen
