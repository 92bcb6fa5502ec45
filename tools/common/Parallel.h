// Runs a per-row job on every core. Rows are independent pure functions of
// their coordinates, so the split cannot change the result.
#pragma once

#include <functional>

namespace velmora::tools {

void forEachRow(int rows, const std::function<void(int row)>& job);

}  // namespace velmora::tools
