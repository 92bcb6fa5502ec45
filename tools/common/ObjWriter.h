// Writes a Model as OBJ + MTL + PNG files. Numbers are printed with fixed
// precision and identical positions, normals and texture coordinates are
// shared by text, which keeps flat-shaded files small and the output
// byte-for-byte repeatable.
#pragma once

#include "common/Model.h"

#include <filesystem>
#include <string>

namespace velmora::tools {

// Writes ASSETS/folder/baseName.obj, .mtl and the textures; throws
// std::runtime_error when a file cannot be written. `generator` names the
// tool in the files' first lines.
void writeModel(const Model& model, const std::filesystem::path& assetsDir, const std::string& generator);

}  // namespace velmora::tools
