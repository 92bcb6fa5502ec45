// The sky's fragment stage, shared by the blending program (skybox.frag) and
// the ones for the stretches of the song with only one sky, the day before
// nightFalls and the nebula from the big drop (skybox_day.frag and
// skybox_night.frag define SKY_DAY_ONLY or SKY_NIGHT_ONLY): they look up one
// cube map instead of two.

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
