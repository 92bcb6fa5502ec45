#version 440 core
// Lit pass, vertex stage: world-space position and normal, the position in the
// sun's clip space for the shadow lookup, and the brick instances' arrival.
//
// Bricks arrive over the first levels after they appear: each falls from
// above into its cell, growing as it lands, lower layers first with a little
// per-brick jitter. "level" counts 1/450ths of the song since the bricks
// appeared; "t" (the song position) supplies the fraction between two levels
// so the fall is smooth.

layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec3 aOffset;  // brick centre, one per instance

uniform mat4 model;
uniform mat4 view;
uniform mat4 projection;
uniform mat4 lightView;
uniform mat4 lightProjection;
uniform int isInstanced;
uniform int level;
uniform float t;

out VertexOut {
    vec3 worldPosition;
    vec3 worldNormal;
    vec2 uv;
    vec4 lightSpacePosition;
    float arrival;  // 0 while a brick is still falling in, 1 once it sits
    vec3 tint;      // the brick's candy colour; white for everything else
} vo;

// One candy colour per layer, bottom to top, so the field reads as stacked
// bands of sugar glass.
const vec3 layerTints[10] = vec3[10](
    vec3(1.00, 0.55, 0.70), vec3(1.00, 0.70, 0.45), vec3(1.00, 0.90, 0.50), vec3(0.65, 0.95, 0.60),
    vec3(0.50, 0.90, 0.90), vec3(0.55, 0.75, 1.00), vec3(0.75, 0.62, 1.00), vec3(0.95, 0.60, 0.95),
    vec3(1.00, 0.62, 0.62), vec3(1.00, 0.85, 0.70));

const float bricksAppearAt = 0.11;
const float levelsPerSong = 450.0;
const float dropHeight = 28.0;  // how far above its cell a brick starts

float hash(vec3 p)
{
    return fract(sin(dot(p, vec3(12.9898, 78.233, 37.719))) * 43758.5453);
}

// How far a brick at `centre` has arrived, 0..1.
float brickArrival(vec3 centre)
{
    float smoothLevel = float(level) + fract(max(t - bricksAppearAt, 0.0) * levelsPerSong);
    float layer = floor(centre.y / 2.5);             // 0 at the bottom, 9 at the top
    float start = layer * 0.7 + hash(centre) * 2.5;  // in levels
    return smoothstep(start, start + 3.0, smoothLevel);
}

void main()
{
    vec3 localPosition = aPosition;
    vec3 localNormal = aNormal;
    float arrival = 1.0;
    if (isInstanced == 1) {
        arrival = level > 40 ? 1.0 : brickArrival(aOffset);
        float fall = 1.0 - arrival;
        float scale = mix(0.35, 1.0, arrival);
        localPosition = aPosition * scale + aOffset + vec3(0.0, dropHeight * fall * fall, 0.0);
        int layer = clamp(int(floor(aOffset.y / 2.5)), 0, 9);
        vo.tint = mix(layerTints[layer], vec3(1.0), 0.15 * hash(aOffset + 7.0));
    } else {
        vo.tint = vec3(1.0);
    }
    vec4 world = model * vec4(localPosition, 1.0);
    vo.worldPosition = world.xyz;
    vo.worldNormal = normalize(mat3(transpose(inverse(model))) * localNormal);
    vo.uv = aUv;
    vo.lightSpacePosition = lightProjection * lightView * world;
    vo.arrival = arrival;
    gl_Position = projection * view * world;
}
