/*
 * Marches the sun's light shafts into a reduced target and blurs them. apply samples the shadow
 * map and the scene's depth, so both must be drawn before it. It begins the blurred pass, sets the
 * march's inputs, draws one full-screen quad and lets the pass finish the work.
 */
#include "lighting/VolumetricLight.h"

#include <glm/geometric.hpp>
#include <glm/matrix.hpp>

namespace velmora {
// The size is divided by 2.0f: a 1920 x 1080 window is marched at 960 x 540.
VolumetricLight::VolumetricLight(ProgramSet& programs, int windowWidth, int windowHeight)
    : program_(programs,
               {.vertex = "../shader/fullscreen.vert", .fragment = "../shader/volumetriclight.frag", .defines = {}}),
      pass_(programs, "light shafts", windowWidth, windowHeight, 2.0f)
{}

void VolumetricLight::apply(const FrameInputs& frame, GLuint lightDepthTexture, GLuint sceneDepthTexture)
{
    pass_.begin();
    program_.use();
    glActiveTexture(GL_TEXTURE0);
    program_.uniformInt("depthMap", 0);
    glBindTexture(GL_TEXTURE_2D, sceneDepthTexture);
    glActiveTexture(GL_TEXTURE1);
    program_.uniformInt("lightDepthMap", 1);
    glBindTexture(GL_TEXTURE_2D, lightDepthTexture);

    const DirectionalLight& sun = frame.sun;
    program_.uniformVec3("directionalLight.direction", glm::normalize(sun.direction));
    program_.uniformVec3("directionalLight.diffuse", sun.diffuse);
    program_.uniformVec3("viewPos", frame.cameraPosition);
    // Applied right to left: world space to the light's view, then to its clip space.
    program_.uniformMat4("lightSpace", sun.lightProjection * sun.lightView);
    // Inverted once per frame here rather than per pixel.
    program_.uniformMat4("viewInv", glm::inverse(frame.view));
    program_.uniformMat4("projectionInv", glm::inverse(frame.projection));
    program_.uniformInt("marchSteps", marchSteps_);
    quad_.draw();
    pass_.finish();
}

}  // namespace velmora
