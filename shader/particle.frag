#version 440 core
// Particles, fragment stage: a soft round sprite with a hot core, its colour a
// pastel of the particle's own colour scaled by the system's (above 1, so the
// glow pass picks it up), fading out as the particle's life ends.

in QuadOut {
    flat vec4 colour;
    flat vec3 systemColour;
    vec2 corner;
} qi;

out vec4 fragColor;

void main()
{
    float r = length(qi.corner);
    float shape = 1.0 - smoothstep(0.2, 1.0, r);
    float alpha = shape * qi.colour.a;
    if (alpha < 0.04) {
        discard;  // keep the sprite's empty corners out of the depth buffer
    }
    vec3 tint = mix(qi.colour.rgb, vec3(1.0), 0.55);
    float core = 1.0 + 2.0 * (1.0 - smoothstep(0.0, 0.35, r));
    fragColor = vec4(tint * qi.systemColour * core * 0.6, alpha);
}
