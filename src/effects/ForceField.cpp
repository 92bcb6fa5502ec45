#include "effects/ForceField.h"

#include "app/SharedState.h"
#include "effects/WallHitQueue.h"

#include <glm/gtc/matrix_transform.hpp>

#include <string>

namespace velmora {
namespace {

// The side walls turn about y; the ceiling about x.
constexpr std::array<glm::vec3, 5> wallAxes{{{0, 1, 0}, {0, 1, 0}, {0, 1, 0}, {0, 1, 0}, {1, 0, 0}}};

}  // namespace

ForceField::ForceField()
    : program_(std::make_unique<ShaderProgram>("../shader/forcefield.vert", "../shader/forcefield.frag")),
      model_(std::make_unique<Model>("../assets/Forcefield/forcefield.obj")),
      wallPositions_{{{0, 0, 25}, {-25, 0, 0}, {0, 0, -25}, {25, 0, 0}, {0, 25, 0}}},
      wallAngles_{{0.0f, 90.0f, 180.0f, 270.0f, 90.0f}}
{
}

glm::mat4 ForceField::wallTransform(int wall) const
{
    const auto i = static_cast<std::size_t>(wall);
    const glm::mat4 placed = glm::translate(glm::mat4(1.0f), wallPositions_[i]);
    return glm::rotate(placed, wallAngles_[i] * 0.017453292f, wallAxes[i]);
}

void ForceField::draw(const glm::mat4& view, const glm::mat4& projection)
{
    glDisable(GL_CULL_FACE);  // seen from both sides
    glDepthMask(GL_FALSE);    // translucent: never hides what is drawn later
    program_->use();
    program_->uniformMat4("projection", projection);
    program_->uniformMat4("view", view);
    for (int wall = 0; wall < recordedWallCount; ++wall) {
        model_->modelMatrix = wallTransform(wall);
        {
            const std::lock_guard lock(wallHitsMutex);
            program_->uniformInt("hitCount", 0);
            const std::vector<glm::vec3> hits =
                takeVisibleHits(wallHits[static_cast<std::size_t>(wall)], frameTime.load());
            for (std::size_t i = 0; i < hits.size(); ++i) {
                program_->uniformVec3("hitCoords[" + std::to_string(i) + "]", hits[i]);
            }
            program_->uniformInt("hitCount", static_cast<int>(hits.size()));
        }
        program_->use();
        program_->uniformMat4("model", model_->modelMatrix);
        model_->draw(*program_);
    }
    glEnable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
}

}  // namespace velmora
