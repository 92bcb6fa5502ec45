// The size of a pass that runs at a fraction of the window.
#pragma once

namespace velmora {

// `size` divided by the pass's scale, in float, truncated toward zero.
inline int scaledSize(int size, float scale)
{
    return static_cast<int>(static_cast<float>(size) / scale);
}

}  // namespace velmora
