#include "effects/Bloom.h"

namespace velmora {

Bloom::Bloom() : program_(std::make_unique<ShaderProgram>("../shader/bloom.vert", "../shader/bloom.frag"))
{
}

void Bloom::apply(GLuint sceneTexture)
{
    program_->use();
    pass_.begin();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, sceneTexture);
    program_->uniformInt("image", 0);
    drawScreenQuad();
    pass_.finish();
}

}  // namespace velmora
