#include "simulation/Simulation.h"

#include "core/BrickField.h"
#include "core/Clock.h"
#include "simulation/WallPlanes.h"

#include <glm/geometric.hpp>

#include <atomic>
#include <cmath>

namespace velmora {

namespace {

glm::vec3 startDirection()
{
    const float inverseLength = 1.0f / std::sqrt(1.55f);  // |(0.5, 0.9, 0.7)| = sqrt(1.55)
    return glm::vec3{0.5f, 0.9f, 0.7f} * inverseLength;
}

float clampToReach(float value)
{
    if (std::fabs(value) > paddleReach) {
        return value > 0.0f ? paddleReach : -paddleReach;
    }
    return value;
}

// The cell index of one coordinate of a bounding-cube corner: the quotient in
// double precision, narrowed to float, truncated toward zero.
int cellOf(double quotient)
{
    return static_cast<int>(std::trunc(static_cast<float>(quotient)));
}

}  // namespace

Simulation::Simulation(GameExchange& exchange)
    : ball(ballStart),
      direction(startDirection()),
      paddle(paddleStart),
      exchange_(exchange)
{
    exchange_.ballPosition.store(ball);
    exchange_.paddlePosition.store(paddle);

    const std::lock_guard lock(exchange_.brickPositionsMutex);
    for (int x = 0; x < brickGridSize; ++x) {
        for (int y = 0; y < brickGridSize; ++y) {
            for (int z = 0; z < brickGridSize; ++z) {
                if (exchange_.brickLayout[brickCellIndex(x, y, z)] != 0) {
                    exchange_.brickPositions.push_back(brickCentre(x, y, z));
                }
            }
        }
    }
}

void Simulation::step()
{
    step(exchange_.logicDeltaTime.load());
}

void Simulation::step(double stepSeconds)
{
    // The game speeds up with the song.
    ballSpeed = static_cast<float>(exchange_.progress.load() * 128.0);
    paddleSpeed = static_cast<float>(exchange_.progress.load() * 128.0 * 2.0);

    const auto dt = static_cast<float>(stepSeconds);
    ball += direction * dt * ballSpeed;

    const bool falling = direction.y < 0.0f;
    if (falling) {
        chaseBall(dt);
    }

    collideWalls();
    collideBricks();

    if (direction.y < 0.0f) {
        exchange_.paddlePosition.store(paddle);
    }
    exchange_.ballPosition.store(ball);
}

void Simulation::chaseBall(float dt)
{
    glm::vec3 offset{paddle.x - ball.x, 0.0f, paddle.z - ball.z};
    const float length = std::sqrt(offset.x * offset.x + offset.z * offset.z);
    const float stride = dt * paddleSpeed;
    float move = stride;
    if (length > stride) {
        offset /= length;  // a full stride towards the ball
    } else if (stride > 1.0f) {
        // Within reach: close the gap by the fraction `stride` of it. After a
        // long iteration that fraction can exceed 1; capping it lands the paddle
        // under the ball instead of flinging it past.
        move = 1.0f;
    }
    paddle -= offset * move;
    paddle.x = clampToReach(paddle.x);
    paddle.z = clampToReach(paddle.z);
}

void Simulation::collideWalls()
{
    for (int i = 0; i < static_cast<int>(wallPlanes.size()); ++i) {
        const WallPlane& plane = wallPlanes[static_cast<std::size_t>(i)];
        const float gap = glm::dot(plane.normal, ball) + plane.distance - ballRadius;
        const float towards = glm::dot(plane.normal, direction);
        if (!(gap < 0.0f && towards < 0.0f)) {
            continue;
        }
        // A mirror image of a unit vector in a unit normal stays unit length.
        direction -= 2.0f * towards * plane.normal;
        if (i == floorPlaneIndex) {
            continue;  // the floor reflects but leaves no record
        }
        const auto time = static_cast<float>(exchange_.clock.now());
        const glm::vec2 uv = wallHitCoordinates(i, ball);
        {
            const std::lock_guard lock(exchange_.wallHitsMutex);
            exchange_.wallHits[static_cast<std::size_t>(i)].push_back(WallHit{uv.x, uv.y, time});
        }
        {
            const std::lock_guard lock(exchange_.particleSpawnsMutex);
            exchange_.particleSpawns.push_back(ParticleSpawn{ball, wallHitParticleCount, wallHitParticleColour});
        }
    }
}

void Simulation::collideBricks()
{
    // Find the first corner of the ball's bounding cube, in corner order, that
    // lies in an occupied cell.
    int cx = 0;
    int cy = 0;
    int cz = 0;
    bool found = false;
    for (int corner = 0; corner < 8 && !found; ++corner) {
        const double sx = (corner & 1) != 0 ? 1.0 : -1.0;
        const double sy = (corner & 2) != 0 ? 1.0 : -1.0;
        const double sz = (corner & 4) != 0 ? 1.0 : -1.0;
        cx = cellOf((ball.x + sx + 25.0) / 5.0);
        cy = cellOf((ball.y + sy + 25.0) / 5.0 * 2.0) - 10;
        cz = cellOf((ball.z + sz + 25.0) / 5.0);
        const bool inGrid =
            cx >= 0 && cx < brickGridSize && cy >= 0 && cy < brickGridSize && cz >= 0 && cz < brickGridSize;
        found = inGrid && exchange_.brickLayout[brickCellIndex(cx, cy, cz)] != 0;
    }
    if (!found) {
        return;
    }

    // Bounce off the closest point of the brick's box. The offset is used
    // unnormalised, both to move the ball out and to bend its direction.
    const BrickBox box = brickBox(cx, cy, cz);
    const glm::vec3 closest{std::max(std::min(box.max.x, ball.x), box.min.x),
                            std::max(std::min(box.max.y, ball.y), box.min.y),
                            std::max(std::min(box.max.z, ball.z), box.min.z)};
    const glm::vec3 offset = closest - ball;
    const float distance = std::sqrt(glm::dot(offset, offset));
    ball += (distance - 1.0f) * offset;

    const glm::vec3 bent = direction - 2.0f * glm::dot(offset, direction) * offset;
    const float bentLength = glm::length(bent);
    if (bentLength > 0.0f && std::isfinite(bentLength)) {
        direction = bent / bentLength;
    } else {
        // The bend cancelled the direction exactly (offset length 1/sqrt(2)
        // along the flight line): send the ball straight back rather than
        // normalising a zero vector into NaNs.
        direction = -direction;
    }

    std::atomic_ref<std::uint8_t>(exchange_.brickLayout[brickCellIndex(cx, cy, cz)]).store(0);
    {
        const std::lock_guard lock(exchange_.brokenBricksMutex);
        exchange_.brokenBricks.push_back(brickCentre(cx, cy, cz));
    }
    exchange_.bricksChanged.store(true);
    {
        const std::lock_guard lock(exchange_.particleSpawnsMutex);
        exchange_.particleSpawns.push_back(ParticleSpawn{ball, brickHitParticleCount, brickHitParticleColour});
    }
}

}  // namespace velmora
