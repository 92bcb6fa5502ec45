// The OpenGL side of the GL tests: one OpenGL 4.4 core context per test
// binary (a hidden window with a display, the off-screen surface without one:
// no display needed), made current on first use, and the fixture every GL
// test derives from.
#pragma once

#include "core/GameExchange.h"
#include "render/GlHandle.h"

#include <glad/gl.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>

namespace velmora::testing {

// Makes the context and loads glad on the first call. False when it cannot
// be made: a failure the fixture reports.
bool haveGlContext();

// The picture's framebuffer (the hidden window's, or the off-screen one): a
// frame drawn "to the window" in these tests draws here
// (Renderer::setScreenFramebuffer), screenSize x screenSize.
inline constexpr int screenSize = 64;
GLuint screenFramebuffer();
// Binds it for glReadPixels.
void bindScreenForReading();

// GL tests derive from this. Each test also gets a fresh scratch directory for
// the files it writes (shaders, models, images), removed afterwards.
class GlTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The scratch path of `name`, as text.
    std::string path(const std::string& name) const;
    // Writes `text` to the scratch path of `name` (making subfolders) and
    // returns that path.
    std::string writeFile(const std::string& name, const std::string& text) const;

    std::filesystem::path dir;
};

// While it lives, the working directory is the built stage's bin/ folder, so
// code that opens "../shader/..." and "../assets/..." finds the real files.
class InStageFolder {
public:
    InStageFolder();
    ~InStageFolder();
    InStageFolder(const InStageFolder&) = delete;
    InStageFolder& operator=(const InStageFolder&) = delete;

private:
    std::filesystem::path previous_;
};

// GL tests that draw with the stage's real shaders and assets: while each
// runs, the working directory is the stage's bin/ and the test has a game
// exchange of its own; afterwards the context's state goes back to its defaults, since the
// context is shared with the other GL tests.
class StageGlTest : public GlTest {
protected:
    void SetUp() override;
    void TearDown() override;

    std::optional<InStageFolder> stage;
    GameExchange exchange;
};

// A size x size RGBA8 colour target with its framebuffer, and an empty vertex
// array for draws whose vertex stage makes its own vertices. bind() makes all
// three current, with the viewport; the handles release them.
struct PixelTarget {
    explicit PixelTarget(int pixels);
    void bind() const;

    int size;
    GlTexture texture;
    GlFramebuffer framebuffer;
    GlVertexArray vertexArray;
};

// What `action` prints to standard output.
template <class Action>
std::string printedBy(Action&& action)
{
    ::testing::internal::CaptureStdout();
    std::forward<Action>(action)();
    return ::testing::internal::GetCapturedStdout();
}

}  // namespace velmora::testing
