// The OpenGL side of the GL tests: one hidden OpenGL 4.4 core window per test
// binary, made current on first use, and a fixture that skips its tests when
// there is no display to open it on.
#pragma once

#include "render/GlHandle.h"

#include <glad/gl.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>

namespace velmora::testing {

// Creates the window and loads glad on the first call. Returns false when no
// X display is available (DISPLAY unset); a display on which the context
// cannot be made is a test failure, reported by the fixture.
bool haveGlContext();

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
// runs, the working directory is the stage's bin/ and the shared state is
// fresh; afterwards the context's state goes back to its defaults, since the
// context is shared with the other GL tests.
class StageGlTest : public GlTest {
protected:
    void SetUp() override;
    void TearDown() override;

    std::optional<InStageFolder> stage;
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
