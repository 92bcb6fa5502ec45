#include "effects/ForceField.h"

#include "core/Arena.h"

#include <glm/gtc/matrix_transform.hpp>

#include <string>

namespace velmora {
namespace {

// The side walls turn about y; the ceiling about x.
constexpr std::array<glm::vec3, 5> wallAxes{{{0, 1, 0}, {0, 1, 0}, {0, 1, 0}, {0, 1, 0}, {1, 0, 0}}};

}  // namespace

ForceField::ForceField()
    : program_("../shader/forcefield.vert", "../shader/forcefield.frag"),
      model_("../assets/Forcefield/forcefield.obj"),
      wallPositions_{{{0, 0, arenaHalfSide},
                      {-arenaHalfSide, 0, 0},
                      {0, 0, -arenaHalfSide},
                      {arenaHalfSide, 0, 0},
                      {0, arenaHalfSide, 0}}},
      wallAngles_{{0.0f, 90.0f, 180.0f, 270.0f, 90.0f}}
{}

glm::mat4 ForceField::wallTransform(int wall) const
{
    const auto i = static_cast<std::size_t>(wall);
    const glm::mat4 placed = glm::translate(glm::mat4(1.0f), wallPositions_[i]);
    return glm::rotate(placed, wallAngles_[i] * 0.017453292f, wallAxes[i]);
}

PassState ForceField::passState(const PassState& scene)
{
    PassState state = scene;
    state.cullBackFaces = false;  // seen from both sides
    state.depthWrite = false;     // translucent: never hides what is drawn later
    return state;
}

void ForceField::draw(const FrameInputs& frame, const PassState& scene)
{
    applyPassState(passState(scene));
    program_.use();
    program_.uniformMat4("projection", frame.projection);
    program_.uniformMat4("view", frame.view);
    for (int wall = 0; wall < recordedWallCount; ++wall) {
        model_.modelMatrix = wallTransform(wall);
        const std::vector<glm::vec3>& hits = frame.wallRipples[static_cast<std::size_t>(wall)];
        for (std::size_t i = 0; i < hits.size(); ++i) {
            program_.uniformVec3("hitCoords[" + std::to_string(i) + "]", hits[i]);
        }
        program_.uniformInt("hitCount", static_cast<int>(hits.size()));
        program_.uniformMat4("model", model_.modelMatrix);
        model_.draw(program_);
    }
}

}  // namespace velmora
