/*
 * Renders scene depth from the sun into a depth-only framebuffer, whose texture other passes can
 * then sample. The constructor builds the program and, through resize, the map. Each frame begin
 * must run before the draw methods: it binds and clears the map and loads the light's matrices,
 * after which each draw adds only its model matrix and instancing flag.
 */
#include "lighting/ShadowMap.h"

#include "core/StagedMoments.h"
#include "render/Model.h"
#include "render/RenderTarget.h"

namespace velmora {

ShadowMap::ShadowMap(ProgramSet& programs, GLsizei size)
    : program_(std::make_unique<ShaderProgram>(
          programs, ProgramFiles{.vertex = "../shader/depth.vert", .fragment = "../shader/depth.frag", .defines = {}}))
{
    // size_ starts at 0, so any positive size gets past the early return and builds the first map.
    resize(size);
}

void ShadowMap::resize(GLsizei size)
{
    if (size == size_) {
        return;
    }
    // Both objects are built in locals and moved into the members only after the check, so a throw
    // leaves the old map and size_ untouched. A successful resize gives the texture a new name, so
    // callers must ask depthTexture() again.
    GlTexture depthTexture = makeTexture();
    glBindTexture(GL_TEXTURE_2D, depthTexture.id());
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT, size, size, 0, GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // Lookups outside the map read the farthest depth: never in shadow.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
    const GLfloat border[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, border);
    glBindTexture(GL_TEXTURE_2D, 0);
    glObjectLabel(GL_TEXTURE, depthTexture.id(), -1, "shadow map depth");

    GlFramebuffer framebuffer = makeFramebuffer();
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer.id());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depthTexture.id(), 0);
    glDrawBuffer(GL_NONE);  // depth only
    glReadBuffer(GL_NONE);
    checkFrameTarget("shadow map", static_cast<GLuint>(size), static_cast<GLuint>(size));
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    depthTexture_ = std::move(depthTexture);
    framebuffer_ = std::move(framebuffer);
    size_ = size;
}

PassState ShadowMap::passState() const
{
    PassState state = scenePass(framebuffer_.id(), {0, 0, size_, size_});
    state.blend = false;  // depth only
    return state;
}

void ShadowMap::begin(const FrameInputs& frame)
{
    // The state comes first because glClear reaches only the bound framebuffer and obeys the depth
    // write mask.
    applyPassState(passState());
    glClear(GL_DEPTH_BUFFER_BIT);
    program_->use();
    program_->uniformMat4("view", frame.sun.lightView);
    program_->uniformMat4("projection", frame.sun.lightProjection);
    // Falling bricks cast the shadow of where they are.
    program_->uniformFloat("t", static_cast<float>(frame.songPosition));
    program_->uniformInt("level", frame.brickLevel);
    program_->uniformFloat("bricksAppear", static_cast<float>(moments::bricksAppear));
}

void ShadowMap::drawModel(const Model& model)
{
    program_->uniformMat4("model", model.modelMatrix);
    // The uniform keeps its value between draws, so both draw methods set it and can follow each
    // other in any order.
    program_->uniformInt("isInstanced", 0);
    model.drawGeometry();
}

void ShadowMap::drawInstanced(const Model& model, GLsizei count)
{
    program_->uniformMat4("model", model.modelMatrix);
    program_->uniformInt("isInstanced", 1);
    model.drawInstanced(*program_, count);
}

}  // namespace velmora
