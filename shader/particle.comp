#version 440 core
// Particle simulation: every live particle of every system in one dispatch, a
// row of work groups per system (firstSystem + gl_WorkGroupID.y), one
// invocation per particle. Each particle ages by deltaTime; a system's survivors are
// appended to its range of the output half through its own counter, so each
// system's live particles stay packed at the front of its range, the ranges
// stay in the systems' order, and each counter ends at its system's number of
// survivors.
//
// Bursts (mode 0) fly out from the hit, slowed by air drag and pulled down by
// gravity, and live at most 1.5 s. Fountain particles (mode 1) are thrown up
// by their offset, arc over and fall back; they die when their life runs out
// or when they fall back below the ground they rose from.

layout(local_size_x = 256) in;

struct Particle {
    vec4 position;  // w: seconds left to live
    vec4 velocity;  // w: the particle's own drift factor
    vec4 colour;    // a: its fade
    vec4 look;      // rgb: its system's colour; w: its system's mode
};

struct System {
    uint firstIn;
    uint count;
    uint firstOut;
    uint survivors;  // 0 before the dispatch
};

layout(std430, binding = 0) readonly buffer InParticles { Particle inParticles[]; };
layout(std430, binding = 1) writeonly buffer OutParticles { Particle outParticles[]; };
layout(std430, binding = 2) buffer Systems { System systems[]; };

uniform float deltaTime;
uniform uint firstSystem;  // the system of this dispatch's first row

const vec3 gravity = vec3(0.0, -24.0, 0.0);
const float groundLevel = -25.0;

void main()
{
    uint system = firstSystem + gl_WorkGroupID.y;
    uint index = gl_GlobalInvocationID.x;
    uint count = systems[system].count;
    if (index >= count) {
        return;
    }
    Particle particle = inParticles[systems[system].firstIn + index];
    vec4 position = particle.position;
    vec4 velocity = particle.velocity;
    vec4 colour = particle.colour;
    int mode = int(particle.look.w);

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

    uint slot = atomicAdd(systems[system].survivors, 1u);
    if (slot >= count) {
        return;  // never write past the system's range
    }
    outParticles[systems[system].firstOut + slot] = Particle(position, velocity, colour, particle.look);
}
