#version 440 core
// Sky, vertex stage: the cube's corner is the viewing direction; the depth is
// forced to the far plane (z = w), where GL_LEQUAL lets the sky through only
// where nothing else was drawn.

layout(location = 0) in vec3 aPosition;

uniform mat4 view;        // rotation only
uniform mat4 projection;

out vec3 direction;

void main()
{
    direction = aPosition;
    vec4 clip = projection * view * vec4(aPosition, 1.0);
    gl_Position = clip.xyww;
}
