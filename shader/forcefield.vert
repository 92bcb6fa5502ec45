#version 440 core
// Force field, vertex stage: one wall of the arena, placed by "model".

layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec2 aUv;

uniform mat4 model;
uniform mat4 view;
uniform mat4 projection;

out vec2 uv;

void main()
{
    uv = aUv;  // (0, 0) at the wall's top-left corner, as the hit coordinates
    gl_Position = projection * view * model * vec4(aPosition, 1.0);
}
