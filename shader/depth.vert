#version 440 core
// Shadow pass, vertex stage: positions in the sun's clip space. Brick instances
// arrive exactly as in the lit pass (include/brick_arrival.glsl), so a falling
// brick casts the shadow of where it is, not of where it will land.

layout(location = 0) in vec3 aPosition;
layout(location = 3) in vec3 aOffset;

uniform mat4 model;
uniform mat4 view;        // the sun's view
uniform mat4 projection;  // the sun's orthographic projection
uniform int isInstanced;

#include "brick_arrival.glsl"

void main()
{
    vec3 localPosition = aPosition;
    if (isInstanced == 1) {
        localPosition = arrivingBrickVertex(aPosition, aOffset, brickArrival(aOffset));
    }
    gl_Position = projection * view * model * vec4(localPosition, 1.0);
}
