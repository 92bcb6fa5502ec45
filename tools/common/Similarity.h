// How alike two pictures look: the mean structural similarity (SSIM) of
// Wang, Bovik, Sheikh and Simoncelli (2004), the measure video encoders and
// FFmpeg's ssim filter report, here on the pictures' luma.
#pragma once

#include "common/Image.h"

namespace velmora::tools {

// The mean SSIM of two RGB images of one size (at least 8 x 8), on their
// luma (Rec. 601 weights), over 8 x 8 windows every 4 pixels: 1 for
// identical pictures, less the more their local brightness, contrast and
// structure differ. Throws std::invalid_argument for images of different
// sizes, fewer than 3 channels or smaller than one window.
double structuralSimilarity(const Image& a, const Image& b);

}  // namespace velmora::tools
