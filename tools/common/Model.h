// A model as it lands on disk: one OBJ (one object, a group per material),
// its MTL and the textures the materials name.
#pragma once

#include "common/Image.h"
#include "common/Mesh.h"

#include <glm/vec3.hpp>

#include <string>
#include <vector>

namespace velmora::tools {

struct Material {
    std::string name;
    glm::vec3 ambient{0.0f};
    glm::vec3 diffuse{0.8f};
    glm::vec3 specular{0.0f};
    float shininess = 8.0f;
    glm::vec3 emissive{0.0f};
    float opacity = 1.0f;
    std::string diffuseMap;   // file name beside the OBJ, or empty
    std::string specularMap;  // file name beside the OBJ, or empty
};

// A painted texture and the file name its material refers to.
struct Texture {
    std::string fileName;
    Image image;
};

struct Model {
    std::string folder;    // under the assets folder, e.g. "Brick"
    std::string baseName;  // file name without extension, e.g. "brick"
    Mesh mesh;
    std::vector<Material> materials;
    std::vector<Texture> textures;
};

}  // namespace velmora::tools
