#version 440 core
// Full-screen pass: the screen quad's clip-space corners and their texture
// coordinates. One vertex stage for every screen-space pass (the glow, the
// blur, the light shafts and the last composition).

layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec2 aUv;

out vec2 uv;

void main()
{
    uv = aUv;
    gl_Position = vec4(aPosition.xy, 0.0, 1.0);
}
