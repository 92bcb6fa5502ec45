#version 440 core
// Particles, vertex stage: one point per particle, handed on to the geometry
// stage, which builds the billboard.

layout(location = 0) in vec4 aPosition;  // xyz: world position; w: life left
layout(location = 1) in vec4 aColour;

out PointOut {
    vec4 colour;
} po;

void main()
{
    po.colour = aColour;
    gl_Position = vec4(aPosition.xyz, 1.0);
}
