// A separable blur in four full-screen passes that alternate between two
// framebuffers: horizontal, vertical, horizontal, vertical. Only the first
// pass reads the input; the result ends in texture 0 of the pair.
#pragma once

#include "render/GlHandle.h"
#include "render/ScreenQuad.h"
#include "render/ShaderProgram.h"

#include <array>
#include <string>

namespace velmora {

class PingPongBlur {
public:
    // The blur's program, for rebuilding it in place.
    ShaderProgram& program() { return program_; }
    // `name` names the pair in the error when the driver cannot make it.
    PingPongBlur(ProgramSet& programs, std::string name, int width, int height);

    // Both halves made again at another size; throws FrameTargetError (and
    // keeps the old pair) when they cannot be made.
    void resize(int width, int height);

    // Each pass (four unless told) is a full-screen pass into one half of the pair.
    void apply(GLuint inputTexture);
    // An even number of passes, so the result always ends in texture 0.
    void setPasses(int passes) { passes_ = passes; }
    // How far each pass reaches, in texels (1 unless told): the same blur
    // softens as wide a part of the picture in a smaller target.
    void setReach(float reach) { reach_ = reach; }

    GLuint resultTexture() const { return resultTexture_; }
    GLuint texture(int k) const { return textures_[static_cast<std::size_t>(k)].id(); }

private:
    GLuint resultTexture_ = 0;
    ShaderProgram program_;
    std::array<GlFramebuffer, 2> framebuffers_;
    std::array<GlTexture, 2> textures_;
    std::string name_;
    int passes_ = 4;
    float reach_ = 1.0f;
    int width_ = 0;
    int height_ = 0;
    ScreenQuad quad_;
};

}  // namespace velmora
