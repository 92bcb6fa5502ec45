// The ground around the arena: a height field sampled on a jittered 5-unit
// grid over 400 x 400, with the arena's square left open for the floor.
// Flat at floor level on the plaza, dipping into a shallow valley, then
// rolling and rising into rounded hills towards the edge, and sinking into
// gentle valleys wherever the camera's flight comes low.
#pragma once

#include "assetgen/models/FlightClearance.h"
#include "common/Mesh.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <vector>

namespace velmora::assetgen {

using tools::Mesh;

class Terrain {
public:
    // The ground kept under the flight's ceiling.
    explicit Terrain(const FlightClearance& clearance);

    // The smooth height the grid samples, before the flight's valleys.
    static float fieldHeight(glm::vec2 p);

    // Height of the triangulated surface itself at p (what objects stand on).
    float surfaceHeight(glm::vec2 p) const;

    // The ground's triangles, each in the material its place and height call for.
    void addTo(Mesh& mesh) const;

private:
    glm::vec3 point(int i, int j) const { return points_[static_cast<std::size_t>(j * (cells_ + 1) + i)]; }
    bool isOpen(int i, int j) const;
    // The two triangles of cell (i, j), split along a diagonal that varies.
    void cellTriangles(int i, int j, glm::vec3 (&out)[2][3]) const;

    int cells_;
    std::vector<glm::vec3> points_;
};

}  // namespace velmora::assetgen
