// The void: a textured bowl hanging under the arena's floor, drawn with its
// own shader, which also knows the window's size in pixels.
#pragma once

#include "render/Model.h"
#include "render/ShaderProgram.h"

#include <glm/mat4x4.hpp>

#include <memory>

namespace velmora {

class VoidSphere {
public:
    VoidSphere();

    // The model's first mesh with its first texture. A model that failed to
    // load, or whose first mesh has no texture, is not drawn.
    void draw(const glm::mat4& view, const glm::mat4& projection);

private:
    std::unique_ptr<Model> model_;
    std::unique_ptr<ShaderProgram> program_;
};

}  // namespace velmora
