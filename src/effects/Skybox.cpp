#include "effects/Skybox.h"

#include "core/StagedMoments.h"
#include "render/ImageFile.h"

#include <glm/gtc/matrix_transform.hpp>

#include <iostream>
#include <optional>
#include <string>

namespace velmora {
namespace {

// A cube of side 2; every triangle counter-clockwise seen from inside.
constexpr float cubeVertices[36 * 3] = {
    -1, 1,  -1, -1, -1, -1, 1,  -1, -1, 1,  -1, -1, 1,  1,  -1, -1, 1,  -1,  // -Z
    -1, -1, 1,  -1, -1, -1, -1, 1,  -1, -1, 1,  -1, -1, 1,  1,  -1, -1, 1,   // -X
    1,  -1, -1, 1,  -1, 1,  1,  1,  1,  1,  1,  1,  1,  1,  -1, 1,  -1, -1,  // +X
    -1, -1, 1,  -1, 1,  1,  1,  1,  1,  1,  1,  1,  1,  -1, 1,  -1, -1, 1,   // +Z
    -1, 1,  -1, 1,  1,  -1, 1,  1,  1,  1,  1,  1,  -1, 1,  1,  -1, 1,  -1,  // +Y
    -1, -1, -1, -1, -1, 1,  1,  -1, -1, 1,  -1, -1, -1, -1, 1,  1,  -1, 1,   // -Y
};

constexpr const char* faceSuffixes[6] = {"_right1.png",  "_left2.png",  "_top3.png",
                                         "_bottom4.png", "_front5.png", "_back6.png"};

GlTexture loadCubeMap(const std::string& set)
{
    GlTexture texture = makeTexture();
    glBindTexture(GL_TEXTURE_CUBE_MAP, texture.id());
    // The faces are uploaded as RGB, so they are decoded as RGB whatever the
    // file holds (grey, grey and alpha, RGBA, 16 bits): uploading a file's
    // own channels under an RGB format would read past a grey face's pixels.
    // A cube's faces are square and all of one size; a face that is not is
    // left out, as one that cannot be read.
    int side = 0;
    for (int i = 0; i < 6; ++i) {
        const std::string path = "../assets/Skybox/" + set + faceSuffixes[i];
        const std::optional<DecodedImage> face = decodeImageFile(path, 3);
        if (!face) {
            std::cout << "Skybox texture failed to load: " << path << std::endl;
            continue;
        }
        if (side == 0 && face->width == face->height) {
            side = face->width;
        }
        if (face->width != side || face->height != side) {
            std::cout << "Skybox texture has the wrong size: " << path << " is " << face->width << " x " << face->height
                      << "; the faces must be square and all of one size" << std::endl;
            continue;
        }
        // Rows may be any width.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + static_cast<GLenum>(i), 0, GL_RGB, face->width, face->height, 0,
                     GL_RGB, GL_UNSIGNED_BYTE, face->pixels.get());
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    }
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_R, GL_CLAMP_TO_EDGE);
    return texture;
}

}  // namespace

glm::mat4 skyView(const glm::mat4& view, double songPosition)
{
    const float angle = static_cast<float>(songPosition) * 90.0f * 0.017453292f;
    const glm::mat4 turned = glm::rotate(view, angle, glm::vec3{1.0f, 0.0f, 0.0f});
    return glm::mat4(glm::mat3(turned));
}

Skybox::Skybox(ProgramSet& programs)
    : program_(programs, {.vertex = "../shader/skybox.vert", .fragment = "../shader/skybox.frag", .defines = {}}),
      dayProgram_(
          programs,
          {.vertex = "../shader/skybox.vert", .fragment = "../shader/skybox.frag", .defines = {"SKY_DAY_ONLY"}}),
      nightProgram_(
          programs,
          {.vertex = "../shader/skybox.vert", .fragment = "../shader/skybox.frag", .defines = {"SKY_NIGHT_ONLY"}})
{
    vertexArray_ = makeVertexArray();
    vertexBuffer_ = makeBuffer();
    glBindVertexArray(vertexArray_.id());
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_.id());
    glBufferData(GL_ARRAY_BUFFER, sizeof(cubeVertices), cubeVertices, GL_STATIC_DRAW);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 3 * sizeof(float), nullptr);
    glEnableVertexAttribArray(0);
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    blueSky_ = loadCubeMap("Bluesky/bluesky");
    nebula_ = loadCubeMap("Nebula/nebula");
    glBindTexture(GL_TEXTURE_CUBE_MAP, 0);
    program_.use();
}

PassState Skybox::passState(const PassState& scene)
{
    PassState state = scene;
    state.depthFunction = GL_LEQUAL;
    return state;
}

void Skybox::draw(const FrameInputs& frame, const PassState& scene)
{
    applyPassState(passState(scene));
    const double p = frame.songPosition;
    // The blend is smoothstep(nightFalls, bigDrop, t) in single precision:
    // exactly 0 up to nightFalls and exactly 1 from the big drop on.
    const auto t = static_cast<float>(p);
    ShaderProgram& program = t <= static_cast<float>(moments::nightFalls) ? dayProgram_
                             : t >= static_cast<float>(moments::bigDrop)  ? nightProgram_
                                                                          : program_;
    program.use();
    program.uniformMat4("view", skyView(frame.view, p));
    program.uniformMat4("projection", frame.projection);
    program.uniformFloat("t", t);
    program.uniformFloat("nightFalls", static_cast<float>(moments::nightFalls));
    program.uniformFloat("bigDrop", static_cast<float>(moments::bigDrop));
    glBindVertexArray(vertexArray_.id());
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_CUBE_MAP, blueSky_.id());
    program.uniformInt("skybox1", 0);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_CUBE_MAP, nebula_.id());
    program.uniformInt("skybox2", 1);
    glDrawArrays(GL_TRIANGLES, 0, 36);
    glBindVertexArray(0);
}

}  // namespace velmora
