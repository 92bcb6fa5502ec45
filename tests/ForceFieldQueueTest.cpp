// The force field's per-frame queue rule and the post-processing sizes.
#include "CaseName.h"
#include "effects/WallHitQueue.h"
#include "render/PassSize.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

using testing::PrintTo;

struct QueueCase {
    const char* name;
    std::vector<float> hitTimes;  // oldest first
    double now;
    std::size_t left;              // hits still queued afterwards
    std::vector<float> shownAges;  // ages uploaded, oldest first
};

class WallQueue : public ::testing::TestWithParam<QueueCase> {};

TEST_P(WallQueue, DropsAtMostOneOldHitAndShowsUpToFour)
{
    const QueueCase& c = GetParam();
    std::deque<WallHit> queue;
    for (const float time : c.hitTimes) {
        queue.push_back(WallHit{0.25f, 0.75f, time});
    }
    const std::vector<glm::vec3> shown = takeVisibleHits(queue, c.now);
    EXPECT_EQ(queue.size(), c.left);
    ASSERT_EQ(shown.size(), c.shownAges.size());
    for (std::size_t i = 0; i < shown.size(); ++i) {
        EXPECT_EQ(shown[i].x, 0.25f);
        EXPECT_EQ(shown[i].y, 0.75f);
        EXPECT_NEAR(shown[i].z, c.shownAges[i], 1e-5f) << "hit " << i;
    }
}

const QueueCase queueCases[] = {
    {"EmptyQueueShowsNothing", {}, 10.0, 0, {}},
    {"ExactlyOneSecondOldStays", {9.0f}, 10.0, 1, {1.0f}},
    {"OlderThanASecondGoes", {8.99f}, 10.0, 0, {}},
    {"SixHitsOldestGoesNextFourShown", {8.5f, 9.2f, 9.4f, 9.6f, 9.8f, 9.9f}, 10.0, 5, {0.8f, 0.6f, 0.4f, 0.2f}},
    {"TwoOldHitsLeaveOnePerFrame", {8.0f, 8.5f, 9.5f}, 10.0, 2, {1.5f, 0.5f}},
};
INSTANTIATE_TEST_SUITE_P(, WallQueue, ::testing::ValuesIn(queueCases), testing::CaseName{});

TEST(PassSizes, HalfSizeTruncatesTowardZeroButKeepsAPixel)
{
    // A target of no pixels cannot be made: a window one pixel wide keeps one.
    EXPECT_EQ(scaledSize(1, 2.0f), 1);
    EXPECT_EQ(scaledSize(3, 2.0f), 1);
    EXPECT_EQ(scaledSize(1281, 2.0f), 640);
    EXPECT_EQ(scaledSize(721, 2.0f), 360);
    EXPECT_EQ(scaledSize(1980, 2.0f), 990);
    EXPECT_EQ(scaledSize(1080, 2.0f), 540);
    EXPECT_EQ(scaledSize(1024, 1.0f), 1024);
}

}  // namespace
}  // namespace velmora
