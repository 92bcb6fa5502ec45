// One linked GPU program built from up to four GLSL files (vertex, fragment,
// geometry, compute), with typed setters for its uniforms.
//
// Building never fails from the caller's side: a missing file, a stage that
// does not compile or a program that does not link prints its message and the
// object still holds a program name. A broken program is never made current:
// use() leaves no program in use, so its draws show nothing (rather than
// running whatever program was current before, over every pixel), and its
// uniform setters do nothing.
#pragma once

#include "render/GlHandle.h"

#include <glm/glm.hpp>

#include <string>

namespace velmora {

class ShaderProgram {
public:
    // Null paths are absent stages. The files are read and compiled on every
    // construction; there is no cache of built programs.
    ShaderProgram(const char* vertexPath, const char* fragmentPath, const char* geometryPath = nullptr,
                  const char* computePath = nullptr);

    void use() const;
    GLuint id() const { return program_.id(); }
    // Whether the program linked; a compute program that did not is not run.
    bool linked() const { return linked_; }

    // Each setter looks its location up by name on every call and acts on the
    // current program (call use() first). A name the program does not use has
    // location -1, which OpenGL ignores without an error.
    void uniformInt(const std::string& name, GLint value);
    void uniformUInt(const std::string& name, GLuint value);
    void uniformFloat(const std::string& name, GLfloat value);
    void uniformVec2(const std::string& name, const glm::vec2& value);
    void uniformVec3(const std::string& name, const glm::vec3& value);
    void uniformVec4(const std::string& name, const glm::vec4& value);
    void uniformMat3(const std::string& name, const glm::mat3& value);
    void uniformMat4(const std::string& name, const glm::mat4& value);

private:
    GLint location(const std::string& name) const;

    GlProgram program_;
    bool linked_ = false;
};

}  // namespace velmora
