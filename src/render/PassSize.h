// The size of a pass that runs at a fraction of the window.
#pragma once

#include <algorithm>

namespace velmora {

// `size` divided by the pass's scale, in float, truncated toward zero, and
// never below one pixel: a target of no pixels cannot be made.
inline int scaledSize(int size, float scale)
{
    return std::max(1, static_cast<int>(static_cast<float>(size) / scale));
}

}  // namespace velmora
