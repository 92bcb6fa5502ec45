// The force field: five translucent walls (four sides and the ceiling) that
// ripple where the ball struck them during the last second. Drawn blended
// over the scene, with culling and depth writes off so the walls hide nothing
// drawn after them.
#pragma once

#include "core/FrameInputs.h"
#include "effects/WallHitQueue.h"
#include "render/Model.h"
#include "render/PassState.h"
#include "render/ShaderProgram.h"

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <array>
#include <vector>

namespace velmora {

class ForceField {
public:
    // Its programs, for rebuilding them in place when their files change.
    explicit ForceField(ProgramSet& programs);

    // The scene's state with culling and depth writes off.
    static PassState passState(const PassState& scene);

    // Draws the five walls, each rippling where the frame says it was hit.
    void draw(const FrameInputs& frame, const PassState& scene);

    // The transform that puts the wall model in place of wall `wall` (0..4).
    glm::mat4 wallTransform(int wall) const;

    // Whether a wall with these hits (u, v, age in seconds) shows a ripple:
    // one of the first four is at most a second old. The others are drawn
    // with a program without the ripples' code.
    static bool ripples(const std::vector<glm::vec3>& hits);

private:
    ShaderProgram calmProgram_;                               // walls without a ripple
    ShaderProgram program_;                                   // walls with one
    std::array<Uniform<glm::vec3>, maxShownHits> hitCoords_;  // program_'s
    Model model_;
    std::array<glm::vec3, 5> wallPositions_;
    std::array<float, 5> wallAngles_;
};

}  // namespace velmora
