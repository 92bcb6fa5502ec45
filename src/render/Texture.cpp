// The one image loader for model maps and the credits image: stb_image
// decodes, OpenGL builds the mip chain.
#include "render/Texture.h"

#include "render/ImageFile.h"

#include <iostream>

namespace velmora {
namespace {

// The same value serves as internal format and pixel format, so channels are
// kept exactly as decoded.
GLenum formatForChannels(int channels)
{
    switch (channels) {
    case 1: return GL_RED;
    case 2: return GL_RG;  // grey + alpha: no format is prescribed, RG keeps both channels
    case 3: return GL_RGB;
    default: return GL_RGBA;
    }
}

}  // namespace

GlTexture loadTextureFile(const char* file, const std::string& directory)
{
    const std::string fullName = directory + "/" + file;

    GlTexture texture = makeTexture();
    const GLuint name = texture.id();

    // Rows stay in file order: the models flip their texture coordinates at
    // import instead. An image too large to take is a failure to load.
    const std::optional<DecodedImage> image = decodeImageFile(fullName, 0);
    if (!image) {
        std::cout << "Texture failed to load at path: " << file << std::endl;
        return texture;
    }

    const GLenum format = formatForChannels(image->channels);
    glBindTexture(GL_TEXTURE_2D, name);
    // Decoded rows are tightly packed; the default 4-byte row alignment would
    // skew (and overread) 1-, 2- and 3-channel images of odd widths.
    GLint unpackAlignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &unpackAlignment);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format), image->width, image->height, 0, format, GL_UNSIGNED_BYTE,
                 image->pixels.get());
    glPixelStorei(GL_UNPACK_ALIGNMENT, unpackAlignment);
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    return texture;
}

}  // namespace velmora
