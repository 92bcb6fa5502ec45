// What the glow and the light shafts have in common: a full-screen pass at a
// fraction of the window's size into a target of its own, softened by the
// ping-pong blur.
#pragma once

#include "render/PassState.h"
#include "render/PingPongBlur.h"
#include "render/RenderTarget.h"

#include <string>

namespace velmora {

class BlurredPass {
public:
    // The blur's program, for rebuilding it in place.
    // Sized from the window's size: width / scale, height / scale, at least
    // one pixel. `name` names its targets in the error when they cannot be made.
    BlurredPass(ProgramSet& programs, const std::string& name, int windowWidth, int windowHeight, float scale);

    // Both targets made again for another window size, or another scale
    // (the divisor); only what changes is remade.
    void resize(int windowWidth, int windowHeight);
    void resize(int windowWidth, int windowHeight, float scale);
    void setBlurPasses(int passes) { blur_.setPasses(passes); }
    void setBlurReach(float reach) { blur_.setReach(reach); }
    int width() const { return width_; }
    int height() const { return height_; }

    // The full-screen pass into the whole target.
    PassState passState() const;

    // Applies the pass state; the full-screen draw that follows covers every
    // pixel, so nothing is cleared.
    void begin();
    // Blurs what was drawn since begin; unbinds unit 0's texture.
    void finish();

    GLuint resultTexture() const { return blur_.resultTexture(); }

private:
    float scale_;
    int width_;
    int height_;
    RenderTarget target_;
    PingPongBlur blur_;
};

}  // namespace velmora
