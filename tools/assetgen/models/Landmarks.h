// The candy standing on the ground: big gumdrop mounds placed by hand, and
// small gumdrops, lollipop trees, candy pines and candy-corn cones scattered
// by a seeded generator, each set on the terrain's surface, none where the
// camera's flight passes.
#pragma once

#include "assetgen/models/FlightClearance.h"
#include "assetgen/models/Terrain.h"
#include "common/Mesh.h"

namespace velmora::assetgen {

using tools::Mesh;

void addLandmarks(Mesh& mesh, const Terrain& terrain, const FlightClearance& clearance);

}  // namespace velmora::assetgen
