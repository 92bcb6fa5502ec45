// The force field: five translucent walls (four sides and the ceiling) that
// ripple where the ball struck them during the last second. Drawn blended
// over the scene, with culling and depth writes off so the walls hide nothing
// drawn after them.
#pragma once

#include "render/Model.h"
#include "render/ShaderProgram.h"

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <array>
#include <memory>

namespace velmora {

class ForceField {
public:
    ForceField();

    // Prunes each wall's hit queue and draws the five walls.
    void draw(const glm::mat4& view, const glm::mat4& projection);

    // The transform that puts the wall model in place of wall `wall` (0..4).
    glm::mat4 wallTransform(int wall) const;

private:
    std::unique_ptr<ShaderProgram> program_;
    std::unique_ptr<Model> model_;
    std::array<glm::vec3, 5> wallPositions_;
    std::array<float, 5> wallAngles_;
};

}  // namespace velmora
