#include "effects/VoidSphere.h"

#include "app/Settings.h"

#include <glm/gtc/matrix_transform.hpp>

namespace velmora {

VoidSphere::VoidSphere()
    : model_(std::make_unique<Model>("../assets/Void/void.obj")),
      program_(std::make_unique<ShaderProgram>("../shader/void.vert", "../shader/void.frag"))
{
    // Its origin sits at the centre of the arena's floor.
    model_->modelMatrix = glm::translate(glm::mat4(1.0f), glm::vec3{0.0f, -25.0f, 0.0f});
}

void VoidSphere::draw(const glm::mat4& view, const glm::mat4& projection)
{
    if (model_->meshes.empty() || model_->meshes.front().textures.empty()) {
        return;
    }
    program_->use();
    program_->uniformMat4("model", model_->modelMatrix);
    program_->uniformMat4("projection", projection);
    program_->uniformMat4("view", view);
    program_->uniformVec2("screenSize",
                          {static_cast<float>(settings.width), static_cast<float>(settings.height)});
    model_->drawFirstMeshWithFirstTexture(*program_);
}

}  // namespace velmora
