/*
 * Looks up the quality table, turns its names into choices and back, and scales blur reach between
 * levels.
 */
#include "core/Quality.h"

#include <cmath>

namespace velmora {

const QualityRow& qualityRow(QualityLevel level)
{
    // The level's value is the index, so the rows must keep the enum's order.
    return qualityTable[static_cast<std::size_t>(level)];
}

float blurReach(float sceneScale, float targetScale, int passes, float fullTargetScale, int fullPasses)
{
    if (passes <= 0 || fullPasses <= 0 || fullTargetScale <= 0.0f) {
        return 1.0f;
    }
    // Low's glow: 0.5 * 0.25 / 1 * sqrt(4 / 2), about 0.18 of the full reach.
    return sceneScale * targetScale / fullTargetScale *
           std::sqrt(static_cast<float>(fullPasses) / static_cast<float>(passes));
}

std::optional<QualityChoice> parseQuality(const std::string& text)
{
    if (text == "auto") {
        return QualityChoice{true, QualityLevel::Full};
    }
    for (const QualityRow& row : qualityTable) {
        if (text == row.name) {
            return QualityChoice{false, row.level};
        }
    }
    return std::nullopt;
}

std::string qualityName(const QualityChoice& choice)
{
    return choice.automatic ? "auto" : qualityRow(choice.level).name;
}

}  // namespace velmora
