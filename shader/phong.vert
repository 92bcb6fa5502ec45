#version 440 core
// Lit pass, vertex stage: world-space position and normal, and the brick
// instances' arrival (shared with the shadow pass: include/brick_arrival.glsl).
// The fragment stage finds its own point in the sun's clip space, pushed out
// along the normal.

layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec3 aOffset;  // brick centre, one per instance

uniform mat4 model;
uniform mat3 normalMatrix;  // the inverse transpose of the model's rotation and scale, once a draw
uniform mat4 view;
uniform mat4 projection;
uniform int isInstanced;

#include "brick_arrival.glsl"

out VertexOut {
    vec3 worldPosition;
    vec3 worldNormal;
    vec2 uv;
    float arrival;  // 0 while a brick is still falling in, 1 once it sits
    vec3 tint;      // the brick's candy colour; white for everything else
} vo;

// One candy colour per layer, bottom to top, so the field reads as stacked
// bands of sugar glass.
const vec3 layerTints[10] = vec3[10](
    vec3(1.00, 0.55, 0.70), vec3(1.00, 0.70, 0.45), vec3(1.00, 0.90, 0.50), vec3(0.65, 0.95, 0.60),
    vec3(0.50, 0.90, 0.90), vec3(0.55, 0.75, 1.00), vec3(0.75, 0.62, 1.00), vec3(0.95, 0.60, 0.95),
    vec3(1.00, 0.62, 0.62), vec3(1.00, 0.85, 0.70));

void main()
{
    vec3 localPosition = aPosition;
    vec3 localNormal = aNormal;
    float arrival = 1.0;
    if (isInstanced == 1) {
        arrival = brickArrival(aOffset);
        localPosition = arrivingBrickVertex(aPosition, aOffset, arrival);
        int layer = clamp(int(floor(aOffset.y / 2.5)), 0, 9);
        vo.tint = mix(layerTints[layer], vec3(1.0), 0.15 * hash(aOffset + 7.0));
    } else {
        vo.tint = vec3(1.0);
    }
    vec4 world = model * vec4(localPosition, 1.0);
    vo.worldPosition = world.xyz;
    vo.worldNormal = normalize(normalMatrix * localNormal);
    vo.uv = aUv;
    vo.arrival = arrival;
    gl_Position = projection * view * world;
}
