#version 440 core
// The last composition (mode 2): the scene with its light shafts plus the
// glow, then exposure and a filmic tone curve bring the HDR picture to the
// screen, gamma encodes it, the picture fades to gray in the camera's fade
// windows, and (WITH_CREDITS, the program from the moment the credits begin to
// come up) the credits come up over it at the end. Mode 1 has a program of its
// own, combine_shafts.frag. Both images have the scene's size, the window's at
// full quality and less below it: each fragment reads them where it falls,
// filtered bilinearly, so a smaller scene is scaled up to the whole window (at
// the window's size each fragment reads exactly its own texel).

in vec2 uv;

uniform float currentTransitionGrayness;
#ifdef WITH_CREDITS
uniform float t;
uniform float creditsFrom;  // the credits start to come up...
uniform float creditsFull;  // ...and are fully there
uniform sampler2D credit;    // unit 2
#endif
uniform sampler2D texture1;  // unit 0
uniform sampler2D texture2;  // unit 1

out vec4 fragColor;

const float exposure = 1.1;
const float glowStrength = 0.6;
const vec3 fadeGray = vec3(0.5);

// A filmic curve (after Narkowicz's fit of the ACES reference transform).
vec3 toneMap(vec3 x)
{
    return clamp((x * (2.51 * x + 0.03)) / (x * (2.43 * x + 0.59) + 0.14), 0.0, 1.0);
}

void main()
{
    vec3 hdr = texture(texture1, uv).rgb + glowStrength * texture(texture2, uv).rgb;
    vec3 colour = toneMap(hdr * exposure);
    colour = pow(colour, vec3(1.0 / 2.2));

    // A gentle vignette frames the arena.
    vec2 centred = uv - 0.5;
    colour *= 1.0 - 0.35 * dot(centred, centred);

    colour = mix(colour, fadeGray, clamp(currentTransitionGrayness, 0.0, 1.0));

#ifdef WITH_CREDITS
    float creditsAlpha = smoothstep(creditsFrom, creditsFull, t);
    if (creditsAlpha > 0.0) {
        // The square credits image, centred, as tall as the screen.
        vec2 size = vec2(textureSize(texture1, 0));
        vec2 creditsUv = vec2((uv.x - 0.5) * size.x / size.y + 0.5, 1.0 - uv.y);
        if (creditsUv.x >= 0.0 && creditsUv.x <= 1.0) {
            vec4 credits = texture(credit, creditsUv);
            colour = mix(colour, credits.rgb, credits.a * creditsAlpha);
        }
    }
#endif
    fragColor = vec4(colour, 1.0);
}
