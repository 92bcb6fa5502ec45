#version 440 core
// Void, fragment stage: the vortex texture, glowing faintly, a little brighter
// towards the middle of the screen so the eye is drawn into it.

in vec2 uv;

uniform sampler2D aTexture;
uniform vec2 screenSize;

out vec4 fragColor;

void main()
{
    vec3 colour = pow(texture(aTexture, uv).rgb, vec3(2.2));
    vec2 screen = gl_FragCoord.xy / screenSize - 0.5;
    float focus = 1.0 - smoothstep(0.2, 0.8, length(screen));
    fragColor = vec4(colour * (1.2 + 0.8 * focus), 1.0);
}
