// Every pattern the songs use, by name.
#pragma once

#include "songgen/score/Pattern.h"

#include <span>
#include <string_view>

namespace velmora::songgen {

std::span<const Pattern> patternLibrary();

// Throws std::invalid_argument for an unknown name.
const Pattern& findPattern(std::string_view name);

}  // namespace velmora::songgen
