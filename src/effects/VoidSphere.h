// The void: a textured bowl hanging under the arena's floor, drawn with its
// own shader, which also knows the window's size in pixels.
#pragma once

#include "core/FrameInputs.h"
#include "render/Model.h"
#include "render/PassState.h"
#include "render/ShaderProgram.h"

#include <glm/mat4x4.hpp>
#include <vector>

namespace velmora {

class VoidSphere {
public:
    // Its programs, for rebuilding them in place when their files change.
    explicit VoidSphere(ProgramSet& programs);

    // The model's first mesh with its first texture, in the scene's state. A
    // model that failed to load, or whose first mesh has no texture, is not
    // drawn.
    void draw(const FrameInputs& frame, const PassState& scene);

private:
    Model model_;
    ShaderProgram program_;
};

}  // namespace velmora
