#version 440 core
// Glow, bright pass: what is brighter than white, with a soft knee so the
// glow eases in, clamped so a single hot pixel cannot turn into a firefly.
// The pass has the scene's size or a fraction of it: each fragment reads the
// scene where it falls, filtered (at the scene's size, exactly its own texel).

in vec2 uv;

uniform sampler2D image;

out vec4 fragColor;

void main()
{
    vec3 colour = min(texture(image, uv).rgb, vec3(16.0));
    float brightness = max(colour.r, max(colour.g, colour.b));
    float knee = smoothstep(0.8, 1.8, brightness);
    fragColor = vec4(colour * knee, 1.0);
}
