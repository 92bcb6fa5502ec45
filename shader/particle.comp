#version 440 core
// Particle simulation: one invocation per live particle. Each particle ages by
// deltaTime; survivors are appended to the output half through an atomic
// counter, so the live particles stay packed at the front and the counter ends
// at the number of survivors.
//
// Bursts (mode 0) fly out from the hit, slowed by air drag and pulled down by
// gravity, and live at most 1.5 s. Fountain particles (mode 1) are thrown up
// by their offset, arc over and fall back; they die when their life runs out
// or when they fall back below the ground they rose from.

layout(local_size_x = 256) in;

layout(std430, binding = 0) readonly buffer InPositions { vec4 inPositions[]; };
layout(std430, binding = 1) readonly buffer InVelocities { vec4 inVelocities[]; };
layout(std430, binding = 2) readonly buffer InColours { vec4 inColours[]; };
layout(std430, binding = 3) writeonly buffer OutPositions { vec4 outPositions[]; };
layout(std430, binding = 4) writeonly buffer OutVelocities { vec4 outVelocities[]; };
layout(std430, binding = 5) writeonly buffer OutColours { vec4 outColours[]; };
layout(binding = 6, offset = 0) uniform atomic_uint survivors;

uniform int mode;
uniform float deltaTime;
uniform uint particleCount;
uniform uint maxParticles;

const vec3 gravity = vec3(0.0, -24.0, 0.0);
const float groundLevel = -25.0;

void main()
{
    uint index = gl_GlobalInvocationID.x;
    if (index >= particleCount) {
        return;
    }
    vec4 position = inPositions[index];  // w: seconds left to live
    vec4 velocity = inVelocities[index]; // w: the particle's own drift factor
    vec4 colour = inColours[index];

    // Particles age with the clock even at a frame a second, as slow machines
    // show the demo; only a stall longer than that is cut short, so that it
    // cannot fling particles far.
    float dt = clamp(deltaTime, 0.0, 1.0);
    position.w -= dt;
    if (position.w <= 0.0) {
        return;
    }

    if (mode == 0) {
        velocity.xyz *= exp(-1.8 * dt);            // air drag
        velocity.xyz += gravity * 0.35 * dt;       // sparks drift down gently
        colour.a = clamp(position.w / 0.6, 0.0, 1.0);
    } else {
        velocity.xyz *= exp(-0.15 * velocity.w * dt);
        velocity.xyz += gravity * dt;
        colour.a = clamp(position.w / 1.5, 0.0, 1.0);
    }
    position.xyz += velocity.xyz * dt;
    if (mode == 1 && position.y < groundLevel && velocity.y < 0.0) {
        return;  // back on the ground
    }

    uint slot = atomicCounterIncrement(survivors);
    if (slot >= maxParticles) {
        return;  // never write past the output buffers
    }
    outPositions[slot] = position;
    outVelocities[slot] = velocity;
    outColours[slot] = colour;
}
