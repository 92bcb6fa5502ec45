// The brick instance buffer follows the standing bricks: one upload per frame
// in which bricks broke, none otherwise, down to zero bytes for an empty field.
#include "GlContext.h"
#include "core/GameExchange.h"
#include "frame/SimulationExchange.h"
#include "render/GlHandle.h"
#include "render/SceneModels.h"

#include <vector>

namespace velmora {
namespace {

class BrickInstances : public testing::GlTest {
protected:
    void SetUp() override
    {
        testing::GlTest::SetUp();
        buffer = makeBuffer();
    }
    void TearDown() override
    {
        buffer.reset();
        testing::GlTest::TearDown();
    }

    std::vector<glm::vec3> contents() const
    {
        glBindBuffer(GL_ARRAY_BUFFER, buffer.id());
        GLint bytes = 0;
        glGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &bytes);
        std::vector<glm::vec3> centres(static_cast<std::size_t>(bytes) / sizeof(glm::vec3));
        if (bytes > 0) {
            glGetBufferSubData(GL_ARRAY_BUFFER, 0, bytes, centres.data());
        }
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        return centres;
    }

    // The frame's first update step: the take from the simulation, and the
    // upload when it brought new standing bricks.
    void frameUpdate()
    {
        const SimulationTake take = takeFromSimulation(exchange, 0.0);
        if (take.standingBricks) {
            uploadBrickInstances(buffer, *take.standingBricks);
        }
        EXPECT_EQ(take.brickCount, static_cast<int>(exchange.brickPositions.size()));
    }

    GameExchange exchange;
    GlBuffer buffer;
};

TEST_F(BrickInstances, UploadOnlyAfterBreaksAndDownToNothing)
{
    exchange.brickPositions = {{1, 1, 1}, {2, 2, 2}, {3, 3, 3}, {4, 4, 4}, {5, 5, 5}};
    exchange.bricksChanged = true;
    frameUpdate();
    EXPECT_EQ(contents(), exchange.brickPositions);

    // A frame without breaks touches nothing: a marker written into the
    // buffer survives.
    const glm::vec3 marker{9, 9, 9};
    glBindBuffer(GL_ARRAY_BUFFER, buffer.id());
    glBufferSubData(GL_ARRAY_BUFFER, 0, sizeof(marker), &marker);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    frameUpdate();
    EXPECT_EQ(contents().front(), marker);

    // Three at once: one pass, the survivors in their order.
    exchange.brokenBricks = {{2, 2, 2}, {5, 5, 5}, {1, 1, 1}};
    exchange.bricksChanged = true;
    frameUpdate();
    EXPECT_EQ(contents(), (std::vector<glm::vec3>{{3, 3, 3}, {4, 4, 4}}));

    // The last bricks: the buffer holds zero bytes.
    exchange.brokenBricks = {{3, 3, 3}, {4, 4, 4}};
    exchange.bricksChanged = true;
    frameUpdate();
    EXPECT_TRUE(contents().empty());
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
}  // namespace velmora
