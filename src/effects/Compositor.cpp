#include "effects/Compositor.h"

#include "app/SharedState.h"
#include "camera/AutomaticCamera.h"
#include "core/StagedMoments.h"
#include "effects/PingPongBlur.h"

namespace velmora {

Compositor::Compositor() : program_(std::make_unique<ShaderProgram>("../shader/combine.vert", "../shader/combine.frag"))
{
    ownedCredits_ = GlTexture(loadTextureFile("credit_.png", "../assets/textures"));
    credits_.id = ownedCredits_.id();
}

void Compositor::apply(GLuint firstImage, GLuint secondImage, GLuint target, int mode)
{
    program_->use();
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    program_->uniformInt("mode", mode);
    program_->uniformFloat("currentTransitionGrayness", transitionGrayness);
    program_->uniformFloat("t", static_cast<float>(progress.load()));
    program_->uniformFloat("creditsFrom", static_cast<float>(moments::creditsFrom));
    program_->uniformFloat("creditsFull", static_cast<float>(moments::creditsFull));
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, credits_.id);
    program_->uniformInt("credit", 2);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, firstImage);
    program_->uniformInt("texture1", 0);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, secondImage);
    program_->uniformInt("texture2", 1);
    drawScreenQuad();
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace velmora
