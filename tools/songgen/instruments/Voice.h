// Interface of one sounding note or drum hit.
// Every event in the score gets its own voice that is rendered from its start
// until it has faded out, so overlapping notes simply add up and no voice is
// ever cut off (which would click).
#pragma once

#include "songgen/dsp/AudioBuffer.h"

namespace velmora::songgen {

class Voice {
public:
    virtual ~Voice() = default;

    virtual StereoFrame next() = 0;

    // Note-off. One-shot drums ignore it and ring out on their own.
    virtual void release() {}

    // True once the voice will only produce silence from now on.
    virtual bool finished() const = 0;

    // Filter automation from the arrangement, 1.0 = the patch as designed.
    virtual void setBrightness(float) {}
};

}  // namespace velmora::songgen
