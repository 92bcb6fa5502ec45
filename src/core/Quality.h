// How much of the frame the machine can afford: four fixed levels, one row of
// one table each, and `auto`, where the frame-rate governor picks a level and
// a render scale within it to hold the settings' frame rate.
#pragma once

#include <array>
#include <optional>
#include <string>

namespace velmora {

enum class QualityLevel { Low, Medium, High, Full };

// One level's frame. The scene and its post passes render at `renderScale`
// of the window's size; the last pass writes the window at its full size.
struct QualityRow {
    QualityLevel level;
    const char* name;
    float renderScale;  // of the window's size, for the scene and its post passes
    int shadowMapSize;  // the sun's shadow map, square
    int samples;        // of the lit target
    float shaftsScale;  // the light shafts' target, a fraction of the scene's size
    int marchSteps;     // samples along each light-shaft ray
    int bloomPasses;    // the glow's blur passes (horizontal and vertical alternate)
    float bloomScale;   // the glow's target, a fraction of the scene's size
};

// Lowest first; `full` is the frame as designed.
inline constexpr std::array<QualityRow, 4> qualityTable{{
    {QualityLevel::Low, "low", 0.5f, 1024, 1, 0.25f, 8, 2, 0.25f},
    {QualityLevel::Medium, "medium", 0.625f, 2048, 1, 0.25f, 12, 2, 0.5f},
    {QualityLevel::High, "high", 0.75f, 4096, 4, 0.5f, 16, 4, 0.5f},
    {QualityLevel::Full, "full", 1.0f, 8192, 4, 0.5f, 16, 4, 1.0f},
}};

const QualityRow& qualityRow(QualityLevel level);

// How far each pass of a blur chain reaches, in its own target's texels, for
// the chain to soften as wide a part of the picture as the full frame's does.
// The chain's target is `targetScale` of a scene drawn at `sceneScale` of the
// window, and blurs in `passes` passes; at full quality the same chain has
// `fullTargetScale` and `fullPasses`, and a reach of 1. A texel of a smaller
// target covers more of the window, and each pass spreads its light by the
// square root of the passes (the spreads' variances add), so without this a
// lower level's glow and light shafts would swell over the whole picture.
float blurReach(float sceneScale, float targetScale, int passes, float fullTargetScale, int fullPasses);

// The settings' `quality`: a level, or nothing for `auto`. Exactly one of the
// five lower-case names; anything else is not a quality (the caller keeps its
// default).
struct QualityChoice {
    bool automatic = false;
    QualityLevel level = QualityLevel::Full;
    bool operator==(const QualityChoice&) const = default;
};
std::optional<QualityChoice> parseQuality(const std::string& text);
std::string qualityName(const QualityChoice& choice);

}  // namespace velmora
