#version 440 core
// Sky, fragment stage: the blue day sky gives way to the nebula as the song
// breaks down into its second half, from nightFalls to the big drop.

in vec3 direction;

uniform samplerCube skybox1;  // blue sky
uniform samplerCube skybox2;  // nebula
uniform float t;
uniform float nightFalls;
uniform float bigDrop;

out vec4 fragColor;

void main()
{
    vec3 d = normalize(direction);
    vec3 day = pow(texture(skybox1, d).rgb, vec3(2.2));
    vec3 night = pow(texture(skybox2, d).rgb, vec3(2.2)) * 1.6;
    float k = smoothstep(nightFalls, bigDrop, t);
    fragColor = vec4(mix(day, night, k), 1.0);
}
