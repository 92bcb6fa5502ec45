#include "core/Quality.h"

namespace velmora {

const QualityRow& qualityRow(QualityLevel level)
{
    return qualityTable[static_cast<std::size_t>(level)];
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
