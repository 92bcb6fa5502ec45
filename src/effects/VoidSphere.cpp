/*
 * Places a model below the arena's centre once, at construction, and draws its first mesh with the
 * frame's matrices and the scene's state unchanged.
 */
#include "effects/VoidSphere.h"

#include "core/Arena.h"

#include <glm/gtc/matrix_transform.hpp>

namespace velmora {

VoidSphere::VoidSphere(ProgramSet& programs)
    : model_("../assets/Void/void.obj"),
      program_(programs, {.vertex = "../shader/void.vert", .fragment = "../shader/void.frag", .defines = {}})
{
    // Its origin sits at the centre of the arena's floor.
    model_.modelMatrix = glm::translate(glm::mat4(1.0f), glm::vec3{0.0f, -arenaHalfSide, 0.0f});
}

void VoidSphere::draw(const FrameInputs& frame, const PassState& scene)
{
    // Tested before any GL call, since front() on an empty vector is undefined.
    if (model_.meshes.empty() || model_.meshes.front().textures.empty()) {
        return;
    }
    applyPassState(scene);
    program_.use();
    program_.uniformMat4("model", model_.modelMatrix);
    program_.uniformMat4("projection", frame.projection);
    program_.uniformMat4("view", frame.view);
    // The size is the given frame's, which Renderer may have scaled from the window's.
    program_.uniformVec2("screenSize", {static_cast<float>(frame.width), static_cast<float>(frame.height)});
    model_.drawFirstMeshWithFirstTexture(program_);
}

}  // namespace velmora
