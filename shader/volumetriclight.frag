#version 440 core
// Light shafts: for each pixel, a ray march from the camera to the surface it
// sees (rebuilt from the scene's depth), testing each step against the sun's
// shadow map; lit steps scatter light towards the eye (Henyey-Greenstein
// phase). Few steps, each ray starting at a per-pixel dithered offset: the
// blur that follows turns the dither into smooth shafts instead of banding.

in vec2 uv;

struct DirectionalLight {
    vec3 direction;  // normalised
    vec3 diffuse;
};

uniform sampler2D depthMap;       // the scene's depth
uniform sampler2D lightDepthMap;  // the sun's shadow map
uniform DirectionalLight directionalLight;
uniform vec3 viewPos;
uniform mat4 lightSpace;  // the sun's projection times its view, multiplied once a frame
uniform mat4 viewInv;
uniform mat4 projectionInv;
uniform int marchSteps;  // 16

out vec4 fragColor;

const float maxDistance = 260.0;  // the air beyond this adds nothing visible
const float g = 0.55;             // forward scattering

float interleavedGradientNoise(vec2 pixel)
{
    return fract(52.9829189 * fract(dot(pixel, vec2(0.06711056, 0.00583715))));
}

float phase(float cosTheta)
{
    float g2 = g * g;
    return (1.0 - g2) / (4.0 * 3.14159265 * pow(1.0 + g2 - 2.0 * g * cosTheta, 1.5));
}

void main()
{
    float depth = texture(depthMap, uv).r;
    vec4 ndc = vec4(uv * 2.0 - 1.0, depth * 2.0 - 1.0, 1.0);
    vec4 viewSpace = projectionInv * ndc;
    viewSpace /= viewSpace.w;
    vec3 world = (viewInv * viewSpace).xyz;

    vec3 ray = world - viewPos;
    float rayLength = min(length(ray), maxDistance);
    vec3 direction = normalize(ray);
    vec3 toSun = -directionalLight.direction;  // normalised once a frame

    // The sun lights the air only while it is above the horizon.
    float daylight = smoothstep(-0.05, 0.25, toSun.y);
    if (daylight <= 0.0) {
        fragColor = vec4(0.0, 0.0, 0.0, 1.0);
        return;
    }

    float stepLength = rayLength / float(marchSteps);
    float start = interleavedGradientNoise(gl_FragCoord.xy) * stepLength;
    // The sun's projection is orthographic, so the march is a straight line in
    // its clip space too: transform the first sample and one step once, then
    // add. (The step count is a uniform so the loop is not unrolled and the
    // night's early exit above stays cheap.)
    vec3 first = (lightSpace * vec4(viewPos + direction * start, 1.0)).xyz * 0.5 + 0.5;
    vec3 stride = (lightSpace * vec4(direction * stepLength, 0.0)).xyz * 0.5;
    float lit = 0.0;
    for (int i = 0; i < marchSteps; ++i) {
        vec3 coords = first + stride * float(i);
        float nearest = texture(lightDepthMap, coords.xy).r;
        lit += coords.z <= nearest + 1e-5 ? 1.0 : 0.0;
    }
    float scattering = lit / float(marchSteps) * phase(dot(direction, toSun)) * rayLength * 0.0035;
    vec3 sunColour = directionalLight.diffuse * vec3(1.0, 0.92, 0.78) * 2.0;
    fragColor = vec4(sunColour * scattering * daylight, 1.0);
}
