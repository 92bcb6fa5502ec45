#version 440 core
// Separable Gaussian blur, one direction per pass: a 9-tap kernel read with 5
// taps, each pair of neighbouring texels fetched at once by placing the tap
// between them and letting linear filtering weigh them.

in vec2 uv;

uniform sampler2D image;
uniform int horizontal;
uniform float reach;  // of each tap, in texels: less in a target smaller than the full frame's

out vec4 fragColor;

const float offsets[3] = float[3](0.0, 1.3846153846, 3.2307692308);
const float weights[3] = float[3](0.2270270270, 0.3162162162, 0.0702702703);

void main()
{
    vec2 texel = 1.0 / vec2(textureSize(image, 0));
    vec2 step = horizontal == 1 ? vec2(texel.x, 0.0) : vec2(0.0, texel.y);
    // Blur wider than the texels: the glow wants reach more than detail.
    step *= 1.5 * reach;
    vec3 sum = texture(image, uv).rgb * weights[0];
    for (int i = 1; i < 3; ++i) {
        sum += texture(image, uv + step * offsets[i]).rgb * weights[i];
        sum += texture(image, uv - step * offsets[i]).rgb * weights[i];
    }
    fragColor = vec4(sum, 1.0);
}
