// The vertex format of every imported mesh, as laid out in its vertex buffer
// and read by the shaders at attribute locations 0 (position), 1 (normal) and
// 2 (uv). Location 3 is left free for per-instance data.
#pragma once

#include <glm/glm.hpp>

#include <cstddef>

namespace velmora {

struct Vertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec2 uv;
};

static_assert(sizeof(Vertex) == 32, "the vertex buffer layout is 32 tightly packed bytes");
static_assert(offsetof(Vertex, position) == 0);
static_assert(offsetof(Vertex, normal) == 12);
static_assert(offsetof(Vertex, uv) == 24);

}  // namespace velmora
