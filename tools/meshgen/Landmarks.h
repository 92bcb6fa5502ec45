// The candy standing on the ground: big gumdrop mounds placed by hand, and
// small gumdrops, lollipop trees, candy pines and candy-corn cones scattered
// by a seeded generator, each set on the terrain's surface.
#pragma once

#include "meshgen/Mesh.h"
#include "meshgen/Terrain.h"

namespace velmora::meshgen {

void addLandmarks(Mesh& mesh, const Terrain& terrain);

} // namespace velmora::meshgen
