// A minimal Wavefront OBJ + MTL writer for single-material meshes: positions,
// texture coordinates and normals indexed separately, triangles wound
// counter-clockwise around their front side.
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace velmora::imagegen {

struct ObjMesh {
    struct Corner {
        int position;
        int uv;
        int normal;
    };

    std::vector<glm::vec3> positions;
    std::vector<glm::vec2> uvs;  // OBJ convention: v = 0 at the image's bottom row
    std::vector<glm::vec3> normals;
    std::vector<std::array<Corner, 3>> triangles;
};

struct ObjMaterial {
    std::string name;
    glm::vec3 ambient{0.0f};
    glm::vec3 diffuse{1.0f};
    glm::vec3 specular{0.0f};
    float shininess = 1.0f;
    float opacity = 1.0f;
    std::string diffuseMap;  // file name next to the .mtl, or empty
};

// Writes FOLDER/BASE.obj and FOLDER/BASE.mtl; `comment` heads both files.
void writeObj(const std::filesystem::path& folder, const std::string& base, const ObjMesh& mesh,
              const ObjMaterial& material, const std::string& comment);

}  // namespace velmora::imagegen
