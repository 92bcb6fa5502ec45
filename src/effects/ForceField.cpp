#include "effects/ForceField.h"

#include "core/Arena.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <string>

namespace velmora {
namespace {

// The side walls turn about y; the ceiling about x.
constexpr std::array<glm::vec3, 5> wallAxes{{{0, 1, 0}, {0, 1, 0}, {0, 1, 0}, {0, 1, 0}, {1, 0, 0}}};

}  // namespace

ForceField::ForceField(ProgramSet& programs)
    : calmProgram_(programs,
                   {.vertex = "../shader/forcefield.vert", .fragment = "../shader/forcefield.frag", .defines = {}}),
      program_(programs, {.vertex = "../shader/forcefield.vert",
                          .fragment = "../shader/forcefield.frag",
                          .defines = {"WITH_RIPPLES"}}),
      model_("../assets/Forcefield/forcefield.obj"),
      wallPositions_{{{0, 0, arenaHalfSide},
                      {-arenaHalfSide, 0, 0},
                      {0, 0, -arenaHalfSide},
                      {arenaHalfSide, 0, 0},
                      {0, arenaHalfSide, 0}}},
      wallAngles_{{0.0f, 90.0f, 180.0f, 270.0f, 90.0f}}
{
    for (std::size_t i = 0; i < hitCoords_.size(); ++i) {
        hitCoords_[i] = program_.uniform<glm::vec3>("hitCoords[" + std::to_string(i) + "]");
    }
}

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

bool ForceField::ripples(const std::vector<glm::vec3>& hits)
{
    // As the shader reads them: the first four, each while its age is in [0, 1].
    const std::size_t read = std::min<std::size_t>(hits.size(), 4);
    return std::any_of(hits.begin(), hits.begin() + static_cast<std::ptrdiff_t>(read),
                       [](const glm::vec3& hit) { return hit.z >= 0.0f && hit.z <= 1.0f; });
}

void ForceField::draw(const FrameInputs& frame, const PassState& scene)
{
    applyPassState(passState(scene));
    // A software rasteriser runs every instruction a program holds, so a wall
    // without a ripple is drawn with the program that has none.
    for (int wall = 0; wall < recordedWallCount; ++wall) {
        const std::vector<glm::vec3>& hits = frame.wallRipples[static_cast<std::size_t>(wall)];
        const bool rippling = ripples(hits);
        ShaderProgram& program = rippling ? program_ : calmProgram_;
        program.use();
        program.uniformMat4("projection", frame.projection);
        program.uniformMat4("view", frame.view);
        if (rippling) {
            for (std::size_t i = 0; i < hits.size() && i < hitCoords_.size(); ++i) {
                program.set(hitCoords_[i], hits[i]);
            }
            program.uniformInt("hitCount", static_cast<int>(hits.size()));
        }
        model_.modelMatrix = wallTransform(wall);
        program.uniformMat4("model", model_.modelMatrix);
        model_.draw(program);
    }
}

}  // namespace velmora
