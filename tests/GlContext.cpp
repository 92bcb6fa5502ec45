#include "GlContext.h"

#include "SimulationFixture.h"
#include "render/PassState.h"

#include <GLFW/glfw3.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include <unistd.h>

namespace velmora::testing {
namespace {

enum class ContextState { NoDisplay, Failed, Ready };

// GLFW's last complaint, for the failure message.
std::string glfwComplaint;
void rememberGlfwError(int code, const char* description)
{
    glfwComplaint = "GLFW error " + std::to_string(code) + ": " + (description != nullptr ? description : "");
}

// Lives until the test binary exits, then closes the window and GLFW.
class HiddenWindow {
public:
    HiddenWindow()
    {
        const char* display = std::getenv("DISPLAY");
        if (display == nullptr || *display == '\0') {
            state = ContextState::NoDisplay;
            return;
        }
        glfwSetErrorCallback(rememberGlfwError);
        if (glfwInit() == GLFW_FALSE) {
            return;
        }
        glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 4);
        glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 4);
        glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
        glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
        window = glfwCreateWindow(64, 64, "velmora GL tests", nullptr, nullptr);
        if (window == nullptr) {
            return;
        }
        glfwMakeContextCurrent(window);
        if (gladLoadGL(glfwGetProcAddress) != 0) {
            state = ContextState::Ready;
        }
    }
    ~HiddenWindow()
    {
        if (window != nullptr) {
            glfwDestroyWindow(window);
        }
        if (state != ContextState::NoDisplay) {
            glfwTerminate();
        }
    }
    HiddenWindow(const HiddenWindow&) = delete;
    HiddenWindow& operator=(const HiddenWindow&) = delete;

    ContextState state = ContextState::Failed;

private:
    GLFWwindow* window = nullptr;
};

const HiddenWindow& hiddenWindow()
{
    static const HiddenWindow instance;
    return instance;
}

}  // namespace

bool haveGlContext()
{
    return hiddenWindow().state != ContextState::NoDisplay;
}

void GlTest::SetUp()
{
    if (!haveGlContext()) {
        GTEST_SKIP() << "no display: OpenGL tests need an X server (run under xvfb-run)";
    }
    ASSERT_EQ(hiddenWindow().state, ContextState::Ready)
        << "a display is set but no OpenGL 4.4 core context could be made (" << glfwComplaint << ")";
    // Clear errors a previous test may have left, so each test sees only its own.
    while (glGetError() != GL_NO_ERROR) {
    }

    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(test->test_suite_name()) + "-" + test->name();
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
    if (IsSkipped() || HasFatalFailure()) {
        return;
    }
    stage.emplace();
    resetSharedState();
}

void StageGlTest::TearDown()
{
    if (stage) {
        applyPassState(fullScreenPass(0, {0, 0, 1, 1}));
        glBlendFunc(GL_ONE, GL_ZERO);
        glActiveTexture(GL_TEXTURE0);
        resetSharedState();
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
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void PixelTarget::bind() const
{
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer.id());
    glBindVertexArray(vertexArray.id());
    glViewport(0, 0, size, size);
}

}  // namespace velmora::testing
