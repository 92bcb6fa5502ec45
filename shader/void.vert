#version 440 core
// Void, vertex stage.

layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec2 aUv;

uniform mat4 model;
uniform mat4 view;
uniform mat4 projection;

out vec2 uv;

void main()
{
    uv = aUv;
    gl_Position = projection * view * model * vec4(aPosition, 1.0);
}
