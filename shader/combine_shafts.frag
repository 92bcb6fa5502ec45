#version 440 core
// Composition, mode 1: the resolved scene plus the light shafts, at the
// scene's size (each fragment reads its own texel); the shafts, marched at a
// fraction of the size, are filtered up.

in vec2 uv;

uniform sampler2D texture1;  // unit 0: the light shafts
uniform sampler2D texture2;  // unit 1: the resolved scene

out vec4 fragColor;

void main()
{
    vec3 scene = texelFetch(texture2, ivec2(gl_FragCoord.xy), 0).rgb;
    vec3 shafts = texture(texture1, uv).rgb;
    fragColor = vec4(scene + shafts, 1.0);
}
