// The game's own models (the arena landscape, the brick, the ball and the
// paddle), the brick instance buffer fed from the standing bricks, and the
// full-screen quad every post-processing pass draws.
#pragma once

#include "render/GlHandle.h"
#include "render/Mesh.h"
#include "render/Model.h"

#include <memory>

namespace velmora {

class SceneModels {
public:
    // Loads the four models, uploads the standing bricks' centres and builds
    // the screen quad.
    SceneModels();

    std::unique_ptr<Model> map;
    std::unique_ptr<Model> brick;
    std::unique_ptr<Model> ball;
    std::unique_ptr<Model> paddle;
    GlBuffer brickInstanceBuffer;  // one vec3 centre per standing brick
    std::unique_ptr<Mesh> screenQuad;
};

// The screen quad's vertex array: bind it and draw 6 indices (GL_UNSIGNED_INT).
extern GLuint screenQuadVertexArray;

// Once per frame: if bricks broke since the last call, removes them from
// brickPositions and uploads what stands to `instanceBuffer`.
void refreshBrickInstances(GLuint instanceBuffer);

}  // namespace velmora
