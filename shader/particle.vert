#version 440 core
// Particles, vertex stage: a quad per particle that faces the camera, spanned
// by the camera's right and up axes in world space. The vertices are pulled
// from the particle pool: six a particle (the quad's two triangles, as a
// four-corner strip makes them), gl_VertexID naming the particle and the
// corner.

struct Particle {
    vec4 position;  // xyz: world position; w: life left
    vec4 velocity;
    vec4 colour;
    vec4 look;  // rgb: the system's colour; w: its mode
};

layout(std430, binding = 0) readonly buffer Particles { Particle particles[]; };

out QuadOut {
    flat vec4 colour;
    flat vec3 systemColour;
    vec2 corner;  // -1..1 across the quad
} qo;

uniform mat4 VP;
uniform vec3 CameraRight_worldspace;
uniform vec3 CameraUp_worldspace;

void main()
{
    // The strip's corners 0, 1, 2 and then 2, 1, 3.
    const vec2 corners[6] = vec2[6](vec2(-1.0, -1.0), vec2(1.0, -1.0), vec2(-1.0, 1.0), vec2(-1.0, 1.0),
                                    vec2(1.0, -1.0), vec2(1.0, 1.0));
    Particle particle = particles[gl_VertexID / 6];
    vec2 corner = corners[gl_VertexID % 6];
    float halfSize = int(particle.look.w) == 1 ? 0.45 : 0.3;
    vec3 world = particle.position.xyz + (CameraRight_worldspace * corner.x + CameraUp_worldspace * corner.y) * halfSize;
    qo.colour = particle.colour;
    qo.systemColour = particle.look.rgb;
    qo.corner = corner;
    gl_Position = VP * vec4(world, 1.0);
}
