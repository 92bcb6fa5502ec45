// The ball: a UV sphere of radius 1 around its origin, 32 segments by 16
// rings with smooth (radial) normals, and a luminous pearl material: the
// renderer draws it glowing, so its texture is a soft warm-white with faint
// gold swirls that only show the ball's spin, never darken it.
#include "assetgen/models/Models.h"
#include "common/Noise.h"
#include "common/Shaping.h"

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include <cmath>

namespace velmora::assetgen {

using namespace tools;

namespace {

constexpr int segments = 32;
constexpr int rings = 16;

// Longitude/latitude texture coordinate to the point on the unit sphere; the
// mesh and the texture painter share it so the swirl lands where painted.
glm::vec3 spherePoint(glm::vec2 uv)
{
    const float longitude = uv.x * glm::two_pi<float>();
    const float polar = (1.0f - uv.y) * glm::pi<float>();
    return {std::sin(polar) * std::cos(longitude), std::cos(polar), -std::sin(polar) * std::sin(longitude)};
}

void buildSphere(Mesh& mesh)
{
    std::uint32_t grid[rings + 1][segments + 1];
    for (int ring = 0; ring <= rings; ++ring) {
        for (int segment = 0; segment <= segments; ++segment) {
            // Pole vertices sit in u under the middle of the one triangle each
            // serves (segment's at the top, segment - 1's at the bottom), so the
            // texture does not twist at the poles.
            const float poleShift = ring == 0 ? 0.5f : (ring == rings ? -0.5f : 0.0f);
            const float u = (static_cast<float>(segment) + poleShift) / segments;
            const glm::vec2 uv(u, 1.0f - static_cast<float>(ring) / rings);
            glm::vec3 p = spherePoint(uv);
            if (ring == 0 || ring == rings)
                p = glm::vec3(0.0f, ring == 0 ? 1.0f : -1.0f, 0.0f);
            grid[ring][segment] = mesh.addVertex({p, p, uv});
        }
    }
    const auto& vertices = mesh.vertices();
    for (int ring = 0; ring < rings; ++ring) {
        for (int segment = 0; segment < segments; ++segment) {
            const std::uint32_t a = grid[ring][segment];
            const std::uint32_t b = grid[ring][segment + 1];
            const std::uint32_t c = grid[ring + 1][segment + 1];
            const std::uint32_t d = grid[ring + 1][segment];
            if (ring != 0) {
                const glm::vec3 out = vertices[a].position + vertices[b].position + vertices[c].position;
                mesh.addTriangleFacing(a, b, c, out);
            }
            if (ring != rings - 1) {
                const glm::vec3 out = vertices[a].position + vertices[c].position + vertices[d].position;
                mesh.addTriangleFacing(a, c, d, out);
            }
        }
    }
}

// Two soft gold ribbons spiralling from pole to pole over a pearly white.
Image paintBallTexture(int width, int height)
{
    Image image(width, height);
    const glm::vec3 pearl{1.0f, 0.975f, 0.94f};
    const glm::vec3 gold{1.0f, 0.86f, 0.62f};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const glm::vec2 uv = image.uvAt(x, y);
            const glm::vec3 p = spherePoint(uv);
            const float twist = uv.x * glm::two_pi<float>() * 2.0f + p.y * 3.2f;
            const float ribbon = smoothstep(0.55f, 0.9f, 0.5f + 0.5f * std::sin(twist));
            // Noise from the three axis planes, blended: seamless on the sphere.
            const float shimmer = (fbm(glm::vec2(p.x, p.y) * 3.0f, 3, 77u) + fbm(glm::vec2(p.y, p.z) * 3.0f, 3, 78u) +
                                   fbm(glm::vec2(p.z, p.x) * 3.0f, 3, 79u)) /
                                  3.0f;
            glm::vec3 colour = blend(pearl, gold, ribbon * 0.55f);
            colour *= 0.97f + 0.06f * shimmer;
            image.set(x, y, colour);
        }
    }
    return image;
}

}  // namespace

Model makeBall()
{
    Model model;
    model.folder = "Ball";
    model.baseName = "ball";
    model.mesh.useMaterial("ball");
    buildSphere(model.mesh);

    Material material;
    material.name = "ball";
    material.diffuse = glm::vec3(1.0f, 0.95f, 0.86f);
    material.specular = glm::vec3(1.0f);
    material.shininess = 128.0f;
    material.emissive = glm::vec3(1.0f, 0.93f, 0.8f);
    material.diffuseMap = "ball_diffuse.png";
    model.materials.push_back(material);
    model.textures.push_back({material.diffuseMap, paintBallTexture(512, 256)});
    return model;
}

}  // namespace velmora::assetgen
