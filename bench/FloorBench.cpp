// The floor a frame is judged against: what this machine's OpenGL driver
// spends on the work the frame's design fixes and no shader of ours can
// avoid, each part with the simplest program that does it.
//
//   - the sun's 8192 x 8192 depth map: clear, and the landscape and the brick
//     field drawn with a position-only program;
//   - the 4-sample HDR target at the window's size: clear, and the resolve
//     (of the depth too while the sun lights the air, for the light shafts);
//   - one full-screen pass (a texture copy) at the window's size and at half
//     of it, counted as often as the frame runs full-screen passes there
//     (the compositor twice, the bright pass and the four blurs at full size;
//     the light shafts and their four blurs at half), while the sun lights
//     the air; without it the frame runs neither the shafts nor the first
//     composition;
//   - a reference lit quad at the window's size into the 4-sample target: the
//     sun and four spot lights, Blinn-Phong, the shadow map read 3 x 3.
//
// Prints each part's median and the floor, their sum. The frame's median over
// the floor is the figure to compare between changes; absolute milliseconds
// on a software rasteriser move with everything else the machine does.
//
// Run from a stage's bin/ folder (it loads ../assets):
//   velmora_bench_floor WIDTH HEIGHT [FRAMES [SONG_POSITION]]
// The sun stands where it does at the song position (0.32 by default, as in
// the pass benchmark): it sets how much of the depth map the scene covers.
#include "BenchCommandLine.h"
#include "GpuTiming.h"
#include "core/GameExchange.h"
#include "core/Lights.h"
#include "core/Settings.h"
#include "frame/Show.h"
#include "lighting/ShadowMap.h"
#include "platform/DrawingSurface.h"
#include "render/GlHandle.h"
#include "render/Model.h"
#include "render/PassState.h"
#include "render/RenderTarget.h"
#include "render/SceneModels.h"
#include "render/ScreenQuad.h"
#include "simulation/Simulation.h"

#include <glad/gl.h>

#include <glm/gtc/type_ptr.hpp>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace velmora;
using bench::fragmentShaderRuns;
using bench::median;
using bench::timed;

constexpr const char* depthVertex = R"(#version 440 core
layout(location = 0) in vec3 aPosition;
layout(location = 3) in vec3 aOffset;
uniform mat4 lightSpace;
uniform int isInstanced;
void main()
{
    vec3 p = isInstanced == 1 ? aPosition + aOffset : aPosition;
    gl_Position = lightSpace * vec4(p, 1.0);
}
)";

constexpr const char* emptyFragment = R"(#version 440 core
void main() {}
)";

constexpr const char* quadVertex = R"(#version 440 core
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec2 aUv;
out vec2 uv;
void main()
{
    uv = aUv;
    gl_Position = vec4(aPosition, 1.0);
}
)";

constexpr const char* copyFragment = R"(#version 440 core
in vec2 uv;
uniform sampler2D image;
out vec4 fragColor;
void main()
{
    fragColor = vec4(texture(image, uv).rgb, 1.0);
}
)";

// The lights of the scene on a plane under the arena, seen from above.
constexpr const char* litFragment = R"(#version 440 core
in vec2 uv;
struct SpotLight {
    vec3 position;
    vec3 direction;
    vec3 diffuse;
    float cutOff;
    float outerCutOff;
};
uniform vec3 sunDirection;
uniform vec3 sunDiffuse;
uniform SpotLight spotLights[4];
uniform vec3 viewPos;
uniform mat4 lightSpace;
uniform sampler2D shadowMap;
out vec4 fragColor;

float shadow(vec3 world)
{
    vec4 light = lightSpace * vec4(world, 1.0);
    vec3 p = light.xyz / light.w * 0.5 + 0.5;
    vec2 texel = 1.0 / vec2(textureSize(shadowMap, 0));
    float lit = 0.0;
    for (int x = -1; x <= 1; ++x) {
        for (int y = -1; y <= 1; ++y) {
            lit += p.z - 0.0005 > texture(shadowMap, p.xy + vec2(x, y) * texel).r ? 0.0 : 1.0;
        }
    }
    return lit / 9.0;
}

void main()
{
    vec3 world = vec3((uv.x - 0.5) * 50.0, -25.0, (uv.y - 0.5) * 50.0);
    vec3 n = vec3(0.0, 1.0, 0.0);
    vec3 toEye = normalize(viewPos - world);
    vec3 toSun = normalize(-sunDirection);
    float diffuse = max(dot(n, toSun), 0.0);
    float specular = pow(max(dot(n, normalize(toSun + toEye)), 0.0), 128.0);
    vec3 colour = 0.2 + shadow(world) * (diffuse + specular) * sunDiffuse;
    for (int i = 0; i < 4; ++i) {
        vec3 toLight = normalize(spotLights[i].position - world);
        float theta = dot(toLight, normalize(-spotLights[i].direction));
        float cone = clamp((theta - spotLights[i].outerCutOff) / (spotLights[i].cutOff - spotLights[i].outerCutOff),
                           0.0, 1.0);
        float d = length(spotLights[i].position - world);
        float falloff = 1.0 / (0.2 + 0.00001 * d + 0.00001 * d * d);
        float lambert = max(dot(n, toLight), 0.0);
        float shine = pow(max(dot(n, normalize(toLight + toEye)), 0.0), 128.0);
        colour += cone * falloff * (lambert + shine) * spotLights[i].diffuse;
    }
    fragColor = vec4(colour, 1.0);
}
)";

GlShader compile(GLenum type, const char* source)
{
    GlShader shader(glCreateShader(type));
    glShaderSource(shader.id(), 1, &source, nullptr);
    glCompileShader(shader.id());
    GLint ok = GL_FALSE;
    glGetShaderiv(shader.id(), GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        char log[2048] = {};
        glGetShaderInfoLog(shader.id(), sizeof log, nullptr, log);
        std::fprintf(stderr, "floor bench shader: %s\n", log);
        std::exit(1);
    }
    return shader;
}

GlProgram linkProgram(const char* vertex, const char* fragment)
{
    GlProgram program(glCreateProgram());
    const GlShader v = compile(GL_VERTEX_SHADER, vertex);
    const GlShader f = compile(GL_FRAGMENT_SHADER, fragment);
    glAttachShader(program.id(), v.id());
    glAttachShader(program.id(), f.id());
    glLinkProgram(program.id());
    return program;
}

GLint at(const GlProgram& program, const std::string& name)
{
    return glGetUniformLocation(program.id(), name.c_str());
}

struct Part {
    const char* name;
    int timesAFrame;
    std::function<void()> run;
    std::vector<double> samples{};
};

}  // namespace

int main(int argc, char** argv)
{
    bench::BenchCommandLine line("velmora_bench_floor",
                                 "the floor a frame is judged against, the work its design fixes",
                                 "usage: velmora_bench_floor WIDTH HEIGHT [FRAMES [SONG_POSITION]]");
    line.takeFramesAndPosition(20);
    if (const std::optional<int> exitCode = line.read(argc, argv)) {
        return *exitCode;
    }
    Settings settings;
    settings.width = line.width;
    settings.height = line.height;
    const int width = settings.width;
    const int height = settings.height;

    GameExchange exchange;
    exchange.simulation = std::make_shared<Simulation>(exchange);  // lays the brick field out
    Show show(settings, exchange);
    std::unique_ptr<DrawingSurface> surface = DrawingSurface::open(settings, show.camera(), exchange.clock);
    if (!surface) {
        return 1;
    }
    {
        // Everything GL lives in this scope, gone before the window.
        SceneModels scene(exchange.brickPositions);
        const ScreenQuad quad;
        ProgramSet programs;
        ShadowMap shadowMap(programs);
        RenderTarget multisampled("lit scene", static_cast<GLuint>(width), static_cast<GLuint>(height), GL_RGBA16F,
                                  GL_FLOAT, true);
        RenderTarget resolved("resolved scene", static_cast<GLuint>(width), static_cast<GLuint>(height), GL_RGBA16F,
                              GL_FLOAT, false);
        const int halfWidth = width / 2;
        const int halfHeight = height / 2;
        RenderTarget half("light shafts", static_cast<GLuint>(halfWidth), static_cast<GLuint>(halfHeight), GL_RGBA16F,
                          GL_FLOAT, false);
        const GlProgram depth = linkProgram(depthVertex, emptyFragment);
        const GlProgram copy = linkProgram(quadVertex, copyFragment);
        const GlProgram lit = linkProgram(quadVertex, litFragment);

        DirectionalLight sun;
        animateSun(sun, line.songPosition);
        const glm::mat4 lightSpace = sun.lightProjection * sun.lightView;
        const auto spots = makeSpotLights();
        const auto brickCount = static_cast<GLsizei>(exchange.brickPositions.size());

        // The frame resolves the depth only for the light shafts.
        const GLbitfield resolvedBuffers =
            sunLightsTheAir(sun) ? GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT : GL_COLOR_BUFFER_BIT;
        std::vector<Part> parts = {
            {"shadow map", 1,
             [&] {
                 applyPassState(shadowMap.passState());
                 glClear(GL_DEPTH_BUFFER_BIT);
                 glUseProgram(depth.id());
                 glUniformMatrix4fv(at(depth, "lightSpace"), 1, GL_FALSE, glm::value_ptr(lightSpace));
                 glUniform1i(at(depth, "isInstanced"), 0);
                 scene.map->drawGeometry();
                 glUniform1i(at(depth, "isInstanced"), 1);
                 if (!scene.brick->meshes.empty()) {
                     const Mesh& brick = scene.brick->meshes.front();
                     glBindVertexArray(brick.vertexArray());
                     glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(brick.indices.size()), GL_UNSIGNED_INT,
                                             nullptr, brickCount);
                     glBindVertexArray(0);
                 }
             }},
            {"4x clear+resolve", 1,
             [&] {
                 applyPassState(scenePass(multisampled.framebuffer(), {0, 0, width, height}));
                 multisampled.bindAndClear();
                 glBindFramebuffer(GL_FRAMEBUFFER, resolved.framebuffer());
                 glBindFramebuffer(GL_READ_FRAMEBUFFER, multisampled.framebuffer());
                 glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, resolvedBuffers, GL_NEAREST);
             }},
            {"full-size pass", sunLightsTheAir(sun) ? 7 : 6,
             [&] {
                 applyPassState(fullScreenPass(resolved.framebuffer(), {0, 0, width, height}));
                 glUseProgram(copy.id());
                 glActiveTexture(GL_TEXTURE0);
                 glBindTexture(GL_TEXTURE_2D, half.colorTexture());
                 quad.draw();
             }},
        };
        if (sunLightsTheAir(sun)) {
            parts.push_back({"half-size pass", 5, [&] {
                                 applyPassState(fullScreenPass(half.framebuffer(), {0, 0, halfWidth, halfHeight}));
                                 glUseProgram(copy.id());
                                 glActiveTexture(GL_TEXTURE0);
                                 glBindTexture(GL_TEXTURE_2D, resolved.colorTexture());
                                 quad.draw();
                             }});
        }
        // The reference quad, depth-tested as the lit pass draws.
        const auto drawLitQuad = [&](const RenderTarget& target) {
            applyPassState(scenePass(target.framebuffer(), {0, 0, width, height}));
            glUseProgram(lit.id());
            glUniform3fv(at(lit, "sunDirection"), 1, glm::value_ptr(sun.direction));
            glUniform3fv(at(lit, "sunDiffuse"), 1, glm::value_ptr(sun.diffuse));
            glUniform3f(at(lit, "viewPos"), 30.0f, 10.0f, 90.0f);
            glUniformMatrix4fv(at(lit, "lightSpace"), 1, GL_FALSE, glm::value_ptr(lightSpace));
            for (int i = 0; i < spotLightCount; ++i) {
                const SpotLight& spot = spots[static_cast<std::size_t>(i)];
                const std::string prefix = "spotLights[" + std::to_string(i) + "].";
                glUniform3fv(at(lit, prefix + "position"), 1, glm::value_ptr(spot.position));
                glUniform3fv(at(lit, prefix + "direction"), 1, glm::value_ptr(spot.direction));
                glUniform3fv(at(lit, prefix + "diffuse"), 1, glm::value_ptr(spot.diffuse));
                glUniform1f(at(lit, prefix + "cutOff"), std::cos(spot.cutOff * 0.017453292f));
                glUniform1f(at(lit, prefix + "outerCutOff"), std::cos(spot.outerCutOff * 0.017453292f));
            }
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, shadowMap.depthTexture());
            glUniform1i(at(lit, "shadowMap"), 0);
            quad.draw();
        };
        parts.push_back({"lit quad", 1, [&] { drawLitQuad(multisampled); }});
        // Not in the floor: the same quad again, behind the first everywhere,
        // so the depth test rejects every fragment; and both on a target with
        // one sample a pixel (its depth cleared first). Where the hidden quad
        // costs what the visible one does, the driver shades fragments it
        // then throws away, and every layer the scene draws costs a layer.
        parts.push_back({"hidden lit quad", 0, [&] { drawLitQuad(multisampled); }});
        parts.push_back({"lit quad, 1 sample", 0, [&] {
                             glBindFramebuffer(GL_FRAMEBUFFER, resolved.framebuffer());
                             glClear(GL_DEPTH_BUFFER_BIT);
                             drawLitQuad(resolved);
                         }});
        parts.push_back({"hidden, 1 sample", 0, [&] { drawLitQuad(resolved); }});

        for (int frame = 0; frame < line.frames + 3; ++frame) {
            for (Part& part : parts) {
                const double ms = timed(part.run);
                if (frame >= 3) {  // the first runs compile and fault pages in
                    part.samples.push_back(ms);
                }
            }
            surface->present();
        }

        std::printf("%d x %d, %d runs, %s\n", width, height, line.frames,
                    reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
        double floor = 0.0;
        for (const Part& part : parts) {
            if (part.timesAFrame > 0) {
                const double each = median(part.samples);
                floor += each * part.timesAFrame;
                std::printf("  %-18s median %8.2f ms  x %d\n", part.name, each, part.timesAFrame);
            }
        }
        std::printf("  floor              %8.2f ms\n", floor);
        std::printf("not in the floor:\n");
        for (const Part& part : parts) {
            if (part.timesAFrame == 0) {
                std::printf("  %-18s median %8.2f ms\n", part.name, median(part.samples));
            }
        }
        // The lit quad's fragments a pixel: the unit the pass benchmark's
        // count of the lit pass's fragments is read in.
        parts[0].run();  // the frame's start: clears the depth
        glBindFramebuffer(GL_FRAMEBUFFER, multisampled.framebuffer());
        glClear(GL_DEPTH_BUFFER_BIT);
        const double runs = fragmentShaderRuns([&] { drawLitQuad(multisampled); });
        if (runs >= 0.0) {
            std::printf("  lit quad shades %.2f fragments a pixel\n",
                        runs / (static_cast<double>(width) * static_cast<double>(height)));
        }
    }
    surface.reset();
    return 0;
}
