// The demo's models, each built in memory with its materials and painted
// textures; main writes them with the toolkit's OBJ writer.
#pragma once

#include "common/Model.h"

namespace velmora::assetgen {

using tools::Model;

Model makeBrick();
Model makeBall();
Model makePad();
Model makeMap();
// The arena's translucent force-field wall and the cosmic void under its floor.
Model makeForcefield();
Model makeVoid();

}  // namespace velmora::assetgen
