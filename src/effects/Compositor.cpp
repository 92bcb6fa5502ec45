#include "effects/Compositor.h"

#include "core/PassRules.h"
#include "core/StagedMoments.h"
#include "render/Texture.h"

namespace velmora {

Compositor::Compositor(ProgramSet& programs)
    : credits_(loadTextureFile("credit_.png", "../assets/textures")),
      shaftsProgram_(
          programs,
          {.vertex = "../shader/fullscreen.vert", .fragment = "../shader/combine_shafts.frag", .defines = {}}),
      beforeCreditsProgram_(
          programs, {.vertex = "../shader/fullscreen.vert", .fragment = "../shader/combine.frag", .defines = {}}),
      program_(
          programs,
          {.vertex = "../shader/fullscreen.vert", .fragment = "../shader/combine.frag", .defines = {"WITH_CREDITS"}})
{}

PassState Compositor::passState(const FrameInputs& frame, GLuint target)
{
    return fullScreenPass(target, {0, 0, frame.width, frame.height});
}

void Compositor::apply(const FrameInputs& frame, GLuint firstImage, GLuint secondImage, GLuint target, int mode)
{
    applyPassState(passState(frame, target));
    // Each mode has a program of its own: the light shafts' sum pays for no
    // tone curve, vignette or credits, and until the credits begin to come up
    // (compared as the shader compares them, in floats) mode 2 pays for none
    // of their code either.
    const float t = static_cast<float>(frame.songPosition);
    ShaderProgram& program = mode == 1                            ? shaftsProgram_
                             : creditsShowing(frame.songPosition) ? program_
                                                                  : beforeCreditsProgram_;
    program.use();
    if (mode != 1) {
        program.uniformFloat("currentTransitionGrayness", frame.grayness);
        program.uniformFloat("t", t);
        program.uniformFloat("creditsFrom", static_cast<float>(moments::creditsFrom));
        program.uniformFloat("creditsFull", static_cast<float>(moments::creditsFull));
    }
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, credits_.id());
    program.uniformInt("credit", 2);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, firstImage);
    program.uniformInt("texture1", 0);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, secondImage);
    program.uniformInt("texture2", 1);
    quad_.draw();
    glBindTexture(GL_TEXTURE_2D, 0);
}

}  // namespace velmora
