#version 440 core
// Force field, fragment stage: an energy shield. A faint hexagonal grid and a
// glowing rim; with WITH_RIPPLES (the program for a wall the ball struck
// within the last second), rings spread from the hit point and fade out
// within a second.

in vec2 uv;

struct Material {
    vec4 diffuseColor;  // rgb and the wall's opacity
    int diffuseMode;    // 1: no texture
};

uniform Material material;
uniform sampler2D texture_diffuse1;
#ifdef WITH_RIPPLES
uniform int hitCount;
uniform vec3 hitCoords[4];  // u, v, age in seconds
#endif

out vec4 fragColor;

const vec3 rippleColour = vec3(0.5, 1.6, 3.2);

void main()
{
    vec3 tint = material.diffuseColor.rgb;
    float grid = material.diffuseMode == 1 ? 0.15 : texture(texture_diffuse1, uv * 4.0).r;
    vec2 edge = min(uv, 1.0 - uv);
    float rim = 1.0 - smoothstep(0.0, 0.02, min(edge.x, edge.y));

    float ripple = 0.0;
#ifdef WITH_RIPPLES
    for (int i = 0; i < hitCount && i < 4; ++i) {
        vec2 hit = hitCoords[i].xy;
        float age = hitCoords[i].z;
        if (age < 0.0 || age > 1.0) {
            continue;
        }
        float d = distance(uv, hit);
        float fade = (1.0 - age) * (1.0 - age);
        for (int ring = 0; ring < 3; ++ring) {
            float radius = age * 0.35 - float(ring) * 0.04;
            if (radius > 0.0) {
                // Squared by hand: pow() of a negative base (inside the ring) is undefined.
                float across = (d - radius) / 0.012;
                ripple += exp(-across * across) * fade * (1.0 - 0.3 * float(ring));
            }
        }
        ripple += exp(-d * d / 0.0015) * fade * 1.5;  // the flash at the point of impact
    }
#endif

    vec3 colour = tint * (0.25 + grid * 0.6 + rim * 1.5) + rippleColour * ripple;
    float alpha = clamp(material.diffuseColor.a * (0.35 + grid * 0.8) + rim * 0.4 + ripple, 0.0, 1.0);
    fragColor = vec4(colour, alpha);
}
