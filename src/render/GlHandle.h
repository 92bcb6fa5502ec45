// Move-only ownership of one OpenGL object name.
//
// A handle deletes its name in its destructor when the name is non-zero, and a
// moved-from handle holds 0, so a GL object is released exactly once. An empty
// handle needs no context: classes that own GL objects can be declared (and
// tested for copyability) before any context exists.
#pragma once

#include <glad/gl.h>

#include <utility>

namespace velmora {

template <void (*Delete)(GLuint)>
class GlHandle {
public:
    GlHandle() = default;
    explicit GlHandle(GLuint name) : name_(name) {}
    ~GlHandle() { reset(); }

    GlHandle(const GlHandle&) = delete;
    GlHandle& operator=(const GlHandle&) = delete;
    GlHandle(GlHandle&& other) noexcept : name_(std::exchange(other.name_, 0)) {}
    GlHandle& operator=(GlHandle&& other) noexcept
    {
        if (this != &other) {
            reset();
            name_ = std::exchange(other.name_, 0);
        }
        return *this;
    }

    GLuint id() const { return name_; }
    explicit operator bool() const { return name_ != 0; }

    void reset()
    {
        if (name_ != 0) {
            Delete(name_);
            name_ = 0;
        }
    }

private:
    GLuint name_ = 0;
};

namespace gl_delete {
inline void texture(GLuint name)
{
    glDeleteTextures(1, &name);
}
inline void buffer(GLuint name)
{
    glDeleteBuffers(1, &name);
}
inline void vertexArray(GLuint name)
{
    glDeleteVertexArrays(1, &name);
}
inline void framebuffer(GLuint name)
{
    glDeleteFramebuffers(1, &name);
}
inline void program(GLuint name)
{
    glDeleteProgram(name);
}
inline void shader(GLuint name)
{
    glDeleteShader(name);
}
inline void query(GLuint name)
{
    glDeleteQueries(1, &name);
}
}  // namespace gl_delete

using GlTexture = GlHandle<gl_delete::texture>;
using GlBuffer = GlHandle<gl_delete::buffer>;
using GlVertexArray = GlHandle<gl_delete::vertexArray>;
using GlFramebuffer = GlHandle<gl_delete::framebuffer>;
using GlProgram = GlHandle<gl_delete::program>;
using GlShader = GlHandle<gl_delete::shader>;
using GlQuery = GlHandle<gl_delete::query>;

// Fresh names, one at a time.
inline GlTexture makeTexture()
{
    GLuint name = 0;
    glGenTextures(1, &name);
    return GlTexture(name);
}
inline GlBuffer makeBuffer()
{
    GLuint name = 0;
    glGenBuffers(1, &name);
    return GlBuffer(name);
}
inline GlVertexArray makeVertexArray()
{
    GLuint name = 0;
    glGenVertexArrays(1, &name);
    return GlVertexArray(name);
}
inline GlFramebuffer makeFramebuffer()
{
    GLuint name = 0;
    glGenFramebuffers(1, &name);
    return GlFramebuffer(name);
}
inline GlQuery makeQuery()
{
    GLuint name = 0;
    glGenQueries(1, &name);
    return GlQuery(name);
}

}  // namespace velmora
