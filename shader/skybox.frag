#version 440 core
// Sky, fragment stage: the blue day sky gives way to the nebula as the song
// breaks down into its second half, from nightFalls to the big drop. Variants,
// by the defines the program is made with, for the stretches of the song with
// one sky: SKY_DAY_ONLY (before nightFalls) and SKY_NIGHT_ONLY (from the big
// drop) look up one cube map instead of two.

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
#if defined(SKY_DAY_ONLY)
    fragColor = vec4(pow(texture(skybox1, d).rgb, vec3(2.2)), 1.0);
#elif defined(SKY_NIGHT_ONLY)
    fragColor = vec4(pow(texture(skybox2, d).rgb, vec3(2.2)) * 1.6, 1.0);
#else
    vec3 day = pow(texture(skybox1, d).rgb, vec3(2.2));
    vec3 night = pow(texture(skybox2, d).rgb, vec3(2.2)) * 1.6;
    float k = smoothstep(nightFalls, bigDrop, t);
    fragColor = vec4(mix(day, night, k), 1.0);
#endif
}
