#version 440 core
// Lit pass, fragment stage: Blinn-Phong shading from the sun and four coloured
// spot lights into a high-dynamic-range target, with the sun's shadow filtered
// over a 3 x 3 neighbourhood (percentage-closer filtering). Variants, by the
// defines the program is made with: SPOT_LIGHTS_OFF leaves the spot lights'
// code out (daylight, while they are off); UNTEXTURED is for meshes without
// textures (they use the material's colour).
//
// Acne and peter-panning: the lookup point is pushed out along the surface
// normal by about one shadow texel (normal-offset shadows), and the remaining
// depth bias is tiny and grows with the slope to the light. The light's depth
// range is 10000 units, so one world unit is only 1e-4 of depth.

struct Material {
    sampler2D diffuse;    // unit 0
    sampler2D specular;   // unit 1
    float shininess;
    vec4 diffuseColor;    // rgb and opacity, for meshes without textures
    int diffuseMode;      // 1: no textures, use diffuseColor (the UNTEXTURED programs' case)
};

struct DirectionalLight {
    vec3 direction;  // normalised
    vec3 ambient;
    vec3 diffuse;
    vec3 specular;
};

// The spot lights are coloured light alone: they have no ambient and no
// specular colour (both black), so their shading is the diffuse term.
// (llvmpipe runs every instruction a shader holds for every fragment, so
// terms that are always 0 cost as much as the ones that count.)
struct SpotLight {
    vec3 position;
    vec3 direction;  // the cone's axis, normalised
    vec3 diffuse;
    float constant;
    float linear;
    float quadratic;
    float cutOff;       // cosine of the inner half-angle
    float outerCutOff;  // cosine of the outer half-angle
};

in VertexOut {
    vec3 worldPosition;
    vec3 worldNormal;
    vec2 uv;
    float arrival;
    vec3 tint;
} vi;

uniform Material material;
uniform DirectionalLight directionalLight;
uniform SpotLight spotLights[4];
uniform int spotLightsOn;
uniform vec3 viewPos;
uniform sampler2D shadowMap;  // unit 2
uniform mat4 lightSpace;  // the sun's projection times its view, multiplied once a frame
uniform int isALight;
uniform int isInstanced;

out vec4 fragColor;

const float emissiveStrength = 6.0;
// Untextured surfaces shine a little; textured ones take the specular map.
const float untexturedSpecular = 0.35;

float sunVisibility(vec3 normal, vec3 toLight)
{
    // The shadow map covers a 400-unit square: at full quality 8192 texels,
    // about 0.05 units each; the lower levels' smaller maps have larger
    // texels, and the offset and the bias grow with them, or the acne of a
    // coarse map stripes the landscape.
    float texelsScale = 8192.0 / float(textureSize(shadowMap, 0).x);
    vec3 offsetPosition = vi.worldPosition + normal * 0.06 * texelsScale;
    vec4 lightClip = lightSpace * vec4(offsetPosition, 1.0);
    vec3 coords = lightClip.xyz / lightClip.w * 0.5 + 0.5;
    if (coords.z > 1.0) {
        return 1.0;  // beyond the light's far plane: never in its shadow
    }
    float slope = 1.0 - clamp(dot(normal, toLight), 0.0, 1.0);
    float bias = (2.0e-6 + 8.0e-6 * slope) * texelsScale;
    vec2 texel = 1.0 / vec2(textureSize(shadowMap, 0));
    float lit = 0.0;
    for (int y = -1; y <= 1; ++y) {
        for (int x = -1; x <= 1; ++x) {
            float nearest = texture(shadowMap, coords.xy + vec2(x, y) * texel).r;
            lit += coords.z - bias <= nearest ? 1.0 : 0.0;
        }
    }
    return lit / 9.0;
}

vec3 spotLight(SpotLight light, vec3 normal, vec3 albedo)
{
    vec3 toLight = light.position - vi.worldPosition;
    float distance = length(toLight);
    toLight /= distance;
    float theta = dot(toLight, -light.direction);
    if (theta <= light.outerCutOff) {
        return vec3(0.0);  // outside the cone: most of the scene, so leave early
    }
    float cone = clamp((theta - light.outerCutOff) / (light.cutOff - light.outerCutOff), 0.0, 1.0);
    float attenuation = 1.0 / (light.constant + light.linear * distance + light.quadratic * distance * distance);
    float diffuse = max(dot(normal, toLight), 0.0);
    return light.diffuse * diffuse * albedo * cone * attenuation;
}

void main()
{
    vec3 albedo;
    float opacity;
    float specularStrength;
    // Meshes without textures draw with the programs built with UNTEXTURED:
    // a software rasteriser would read the textures for them too, on both
    // sides of a branch.
#ifdef UNTEXTURED
    albedo = pow(material.diffuseColor.rgb, vec3(2.2));  // colours are written gamma-encoded
    opacity = material.diffuseColor.a;
    specularStrength = untexturedSpecular;
#else
    vec4 texel = texture(material.diffuse, vi.uv);
    albedo = pow(texel.rgb, vec3(2.2));
    opacity = texel.a * material.diffuseColor.a;
    specularStrength = texture(material.specular, vi.uv).r;
#endif
    albedo *= vi.tint;

    if (isALight == 1) {
        // The ball is a light of its own: bright enough to bloom.
        fragColor = vec4(albedo * emissiveStrength + vec3(1.5), 1.0);
        return;
    }

    vec3 normal = normalize(vi.worldNormal);
    if (!gl_FrontFacing) {
        normal = -normal;
    }
    vec3 toEye = normalize(viewPos - vi.worldPosition);
    vec3 toSun = -directionalLight.direction;

    float diffuse = max(dot(normal, toSun), 0.0);
    // Surfaces turned away from the sun are dark already: no shadow lookup.
    float visibility = diffuse > 0.0 ? sunVisibility(normal, toSun) : 0.0;
    vec3 halfway = normalize(toSun + toEye);
    float specular = pow(max(dot(normal, halfway), 0.0), material.shininess) * step(0.0, dot(normal, toSun));

    vec3 colour = directionalLight.ambient * albedo;
    colour += visibility * (directionalLight.diffuse * diffuse * albedo +
                            directionalLight.specular * specular * specularStrength);

#ifndef SPOT_LIGHTS_OFF
    if (spotLightsOn == 1) {
        for (int i = 0; i < 4; ++i) {
            colour += spotLight(spotLights[i], normal, albedo);
        }
    }
#endif

    // A brick still falling in glows faintly as it materialises.
    if (isInstanced == 1) {
        colour += (1.0 - vi.arrival) * vec3(0.6, 0.7, 1.0);
    }

    fragColor = vec4(colour, opacity);
}
