// Which passes a frame runs, asked of the frame's table without a GPU, over
// the whole song: by day every pass; at night everything but the light
// shafts' march and their sum with the scene; the last composition always,
// at the window's size; its credits only once they begin to come up.
#include "core/PassRules.h"
#include "core/Lights.h"
#include "core/StagedMoments.h"
#include "frame/Renderer.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace velmora {
namespace {

TEST(FramePasses, EachRunsWhenItsRuleSaysOverTheSong)
{
    const std::set<std::string> shaftPasses{"volumetric", "compositor 1"};
    int days = 0;
    int nights = 0;
    constexpr int steps = 4000;
    for (int i = 0; i <= steps; ++i) {
        FrameInputs frame;
        frame.songPosition = static_cast<double>(i) / steps;
        animateSun(frame.sun, frame.songPosition);
        const bool day = sunLightsTheAir(frame.sun);
        (day ? days : nights) += 1;
        for (const FramePass& pass : Renderer::passes()) {
            const bool expected = day || shaftPasses.count(pass.name) == 0;
            EXPECT_EQ(pass.runs(frame), expected) << pass.name << " at " << frame.songPosition;
        }
    }
    EXPECT_GT(days, steps / 5);
    EXPECT_GT(nights, steps / 5);
    const auto passes = Renderer::passes();
    EXPECT_STREQ(passes.back().name, "compositor 2");
    EXPECT_TRUE(passes.back().atWindowSize);
}

TEST(FramePasses, TheCreditsCompositionOnlyOnceTheCreditsBegin)
{
    int changes = 0;
    bool before = creditsShowing(0.0);
    EXPECT_FALSE(before);
    for (int i = 1; i <= 100000; ++i) {
        const double p = i / 100000.0;
        const bool now = creditsShowing(p);
        changes += now != before ? 1 : 0;
        before = now;
        if (p <= moments::creditsFrom - 1e-6) {
            EXPECT_FALSE(now) << p;
        }
        if (p >= moments::creditsFrom + 1e-6) {
            EXPECT_TRUE(now) << p;
        }
    }
    EXPECT_EQ(changes, 1);
}

}  // namespace
}  // namespace velmora
