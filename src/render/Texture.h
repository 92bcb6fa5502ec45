// Image files as mipmapped 2D textures, and the texture record meshes carry.
#pragma once

#include "render/GlHandle.h"

#include <string>

namespace velmora {

// A plain record: it names a texture but does not own it. The model that
// loaded the image owns the name (Model), so copies of this record in several
// meshes never delete anything.
struct Texture {
    GLuint id = 0;
    // Sampler uniform base name: "texture_diffuse", "texture_specular",
    // "texture_normal" or "texture_height"; the draw appends a number.
    std::string samplerName;
    // The file name as the material gives it, relative to the model's
    // directory; the key of the model's texture cache.
    std::string sourcePath;
};

// Loads directory + "/" + file into a new, repeating, trilinear-filtered
// texture, which the caller owns through the returned handle. The name is
// always fresh, also when the image cannot be read: the message names `file`
// as given and the texture stays empty (it samples black). Leaves the texture
// bound to GL_TEXTURE_2D.
GlTexture loadTextureFile(const char* file, const std::string& directory);

}  // namespace velmora
