// The full-screen quad a post-processing pass draws: two triangles covering
// clip space, with texture coordinates from 0 to 1. Each pass that draws one
// owns its own (four vertices: nothing worth sharing through a global).
#pragma once

#include "render/Mesh.h"

namespace velmora {

class ScreenQuad {
public:
    ScreenQuad();

    // Draws the quad with the current program and pass state.
    void draw() const;

private:
    Mesh mesh_;
};

}  // namespace velmora
