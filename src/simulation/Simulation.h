// The self-playing brick-breaker: a ball of radius 1 flying in straight lines
// inside the arena, a paddle on the floor chasing it, and the brick field.
// Runs on the simulation thread; the render thread sees only the positions it
// publishes and the hit records it leaves in the exchange.
#pragma once

#include "core/GameExchange.h"

#include <glm/vec3.hpp>

namespace velmora {

class Simulation {
public:
    // Places ball and paddle at their start, publishes both positions and lays
    // the brick field out into brickPositions, all in `exchange`, which the
    // game then plays in.
    explicit Simulation(GameExchange& exchange);

    // One step: speeds from the song position, ball and paddle motion, walls,
    // bricks, then the positions are published. The step lasts the exchange's
    // logicDeltaTime, which the simulation thread measures.
    void step();
    // The same step lasting `dt` seconds: a replay's fixed steps, which the
    // simulation thread's measurements (it measures while the game is held)
    // must not reach.
    void step(double dt);

    // Reflects the ball off every wall it touches while moving towards it, and
    // records hits on the four side walls and the ceiling.
    void collideWalls();

    // Breaks at most one brick that the ball's bounding cube reaches, bouncing
    // the ball off it.
    void collideBricks();

    glm::vec3 ball;
    glm::vec3 direction;  // unit length
    glm::vec3 paddle;
    // This step's speeds, in units a second.
    float ballSpeed = 2.0f;
    float paddleSpeed = 2.0f;

private:
    void chaseBall(float dt);

    GameExchange& exchange_;
};

inline constexpr glm::vec3 ballStart{0.0f, -24.0f, 0.0f};
inline constexpr glm::vec3 paddleStart{0.0f, -25.0f, 0.0f};
inline constexpr float paddleReach = 21.0f;  // the paddle stays within |x|, |z| <= 21
inline constexpr float ballRadius = 1.0f;

}  // namespace velmora
