#version 440 core
// Particles, geometry stage: each point becomes a quad that faces the camera,
// spanned by the camera's right and up axes in world space.

layout(points) in;
layout(triangle_strip, max_vertices = 4) out;

in PointOut {
    vec4 colour;
} pi[];

out QuadOut {
    vec4 colour;
    vec2 corner;  // -1..1 across the quad
} qo;

uniform mat4 VP;
uniform vec3 CameraRight_worldspace;
uniform vec3 CameraUp_worldspace;
uniform int mode;

void main()
{
    vec3 centre = gl_in[0].gl_Position.xyz;
    float halfSize = mode == 1 ? 0.45 : 0.3;
    const vec2 corners[4] = vec2[4](vec2(-1.0, -1.0), vec2(1.0, -1.0), vec2(-1.0, 1.0), vec2(1.0, 1.0));
    for (int i = 0; i < 4; ++i) {
        vec3 world = centre + (CameraRight_worldspace * corners[i].x + CameraUp_worldspace * corners[i].y) * halfSize;
        qo.colour = pi[0].colour;
        qo.corner = corners[i];
        gl_Position = VP * vec4(world, 1.0);
        EmitVertex();
    }
    EndPrimitive();
}
