// The closing credits card: white type with a soft dark shadow on a fully
// transparent background, drawn over the last picture of the demo.
#pragma once

#include <filesystem>

namespace velmora::assetgen {

// Writes `file`, a 1024 x 1024 RGBA PNG, with type set in DejaVu Sans from `fontFolder`.
void writeCredits(const std::filesystem::path& file, const std::filesystem::path& fontFolder);

}  // namespace velmora::assetgen
