// A grid of frames with a caption under each, as one image.
#pragma once

#include "common/Image.h"

#include <optional>
#include <string>
#include <vector>

namespace velmora {

// RGB frames scaled to a common cell size, `columns` to a row, captions set
// in DejaVu Sans from the build's font folder (left out when the font cannot
// be read). Nothing when there are no frames or no cells.
std::optional<tools::Image> composeContactSheet(const std::vector<tools::Image>& frames,
                                                const std::vector<std::string>& captions, int columns = 4,
                                                int cellWidth = 480);

}  // namespace velmora
