/*
 * Opens one unseen surface for the whole test binary and prepares it around each test. The first
 * haveGlContext() call creates it, and GlTest::SetUp makes that call before touching GL; later
 * accessors reuse the same object. SetUp then binds the picture's framebuffer and makes an empty
 * scratch directory, which TearDown deletes. StageGlTest adds a working-directory change inside
 * those steps and undoes it, with the GL state, before the base TearDown runs.
 */
#include "GlContext.h"

#include "render/PassState.h"

#include "platform/DrawingSurface.h"

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

namespace velmora::testing {
namespace {

// The tests' context, made once and kept until the test binary exits: a
// hidden window with a display, the off-screen surface without one.
class TestSurface {
public:
    TestSurface() : surface(DrawingSurface::openUnseen(screenSize, screenSize)) {}
    std::unique_ptr<DrawingSurface> surface;
};

const TestSurface& testSurface()
{
    // Built on the first call. A surface that could not be opened stays null and is not tried
    // again.
    static const TestSurface instance;
    return instance;
}

}  // namespace

bool haveGlContext()
{
    return testSurface().surface != nullptr;
}

GLuint screenFramebuffer()
{
    // Call only after haveGlContext() has returned true, since the pointer is dereferenced
    // unchecked.
    return testSurface().surface->framebuffer();
}

void bindScreenForReading()
{
    testSurface().surface->bindForReading();
}

void GlTest::SetUp()
{
    // A fatal failure here leaves dir empty, and GoogleTest still runs TearDown, which is why that
    // checks it.
    ASSERT_TRUE(haveGlContext()) << "no OpenGL 4.4 core context could be made (the line printed above says why)";
    // Clear errors a previous test may have left, so each test sees only its own.
    while (glGetError() != GL_NO_ERROR) {
    }
    // A test that draws without a target of its own draws into the picture,
    // as it would into a window.
    glBindFramebuffer(GL_FRAMEBUFFER, screenFramebuffer());

    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(test->test_suite_name()) + "-" + test->name();
    // Parameterised tests have slashes in their names, which would turn one directory into nested
    // ones.
    for (char& c : name) {
        if (c == '/') {
            c = '_';
        }
    }
    dir = std::filesystem::temp_directory_path() / ("velmora-gl-" + std::to_string(::getpid()) + "-" + name);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
}

void GlTest::TearDown()
{
    if (!dir.empty()) {
        std::filesystem::remove_all(dir);
    }
}

std::string GlTest::path(const std::string& name) const
{
    return (dir / name).string();
}

std::string GlTest::writeFile(const std::string& name, const std::string& text) const
{
    const std::filesystem::path file = dir / name;
    std::filesystem::create_directories(file.parent_path());
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // path is returned.
    std::ofstream(file, std::ios::binary) << text;
    return file.string();
}

InStageFolder::InStageFolder() : previous_(std::filesystem::current_path())
{
    std::filesystem::current_path(std::filesystem::path(VELMORA_STAGE_DIR) / "bin");
}

InStageFolder::~InStageFolder()
{
    std::filesystem::current_path(previous_);
}

void StageGlTest::SetUp()
{
    GlTest::SetUp();
    // A failed ASSERT in the base SetUp returns only from that function, so it has to be checked
    // for here.
    if (IsSkipped() || HasFatalFailure()) {
        return;
    }
    stage.emplace();
}

void StageGlTest::TearDown()
{
    if (stage) {
        applyPassState(fullScreenPass(0, {0, 0, 1, 1}));
        glBlendFunc(GL_ONE, GL_ZERO);
        glActiveTexture(GL_TEXTURE0);
        stage.reset();
    }
    GlTest::TearDown();
}

PixelTarget::PixelTarget(int pixels)
    : size(pixels),
      texture(makeTexture()),
      framebuffer(makeFramebuffer()),
      vertexArray(makeVertexArray())
{
    glBindTexture(GL_TEXTURE_2D, texture.id());
    glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, size, size);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer.id());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture.id(), 0);
    // Leaves framebuffer 0 bound, so call bind() before drawing into this target.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void PixelTarget::bind() const
{
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer.id());
    glBindVertexArray(vertexArray.id());
    glViewport(0, 0, size, size);
}

}  // namespace velmora::testing
