#version 440 core
// Shadow pass, vertex stage: positions in the sun's clip space. Brick instances
// follow the same arrival as in the lit pass, so a falling brick casts the
// shadow of where it is, not of where it will land.

layout(location = 0) in vec3 aPosition;
layout(location = 3) in vec3 aOffset;

uniform mat4 model;
uniform mat4 view;        // the sun's view
uniform mat4 projection;  // the sun's orthographic projection
uniform int isInstanced;
uniform float t;

const float bricksAppearAt = 0.11;
const float levelsPerSong = 450.0;
const float dropHeight = 28.0;

float hash(vec3 p)
{
    return fract(sin(dot(p, vec3(12.9898, 78.233, 37.719))) * 43758.5453);
}

float brickArrival(vec3 centre)
{
    float smoothLevel = max(t - bricksAppearAt, 0.0) * levelsPerSong;
    float layer = floor(centre.y / 2.5);
    float start = layer * 0.7 + hash(centre) * 2.5;
    return smoothstep(start, start + 3.0, smoothLevel);
}

void main()
{
    vec3 localPosition = aPosition;
    if (isInstanced == 1) {
        float arrival = brickArrival(aOffset);
        float fall = 1.0 - arrival;
        localPosition = aPosition * mix(0.35, 1.0, arrival) + aOffset + vec3(0.0, dropHeight * fall * fall, 0.0);
    }
    gl_Position = projection * view * model * vec4(localPosition, 1.0);
}
