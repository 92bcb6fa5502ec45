// Program building: read each stage's file, compile it, attach it, link, and
// print what the driver says about anything that failed.
#include "render/ShaderProgram.h"

#include <glm/gtc/type_ptr.hpp>

#include <array>
#include <fstream>
#include <iostream>
#include <sstream>
#include <vector>

namespace velmora {
namespace {

struct Stage {
    const char* path;
    GLenum type;
};

// The info logs are fetched into a fixed buffer; longer logs are cut to fit.
constexpr GLsizei infoLogSize = 1024;

constexpr const char* messageSeparator = "\n -- --------------------------------------------------- -- ";

// A file that cannot be read yields an empty text: the stage is still compiled
// and attached, and the driver's own complaints about it get printed.
std::string readShaderFile(const char* path)
{
    try {
        std::ifstream file;
        file.exceptions(std::ifstream::failbit | std::ifstream::badbit);
        file.open(path);
        std::stringstream text;
        text << file.rdbuf();
        file.close();
        return text.str();
    } catch (const std::ios_base::failure&) {
        std::cout << "ERROR::SHADER::FILE_NOT_SUCCESFULLY_READ: " << path << std::endl;
        return {};
    }
}

// Kind is the shader type as decimal text, or "PROGRAM" for the link.
void reportBuildErrors(GLuint object, const std::string& kind)
{
    std::array<GLchar, infoLogSize> log{};
    GLint status = 0;
    if (kind != "PROGRAM") {
        glGetShaderiv(object, GL_COMPILE_STATUS, &status);
        if (status == 0) {
            glGetShaderInfoLog(object, infoLogSize, nullptr, log.data());
            std::cout << "ERROR::SHADER_COMPILATION_ERROR of type: " + kind + "\n" + log.data() + messageSeparator
                      << std::endl;
        }
    } else {
        glGetProgramiv(object, GL_LINK_STATUS, &status);
        if (status == 0) {
            glGetProgramInfoLog(object, infoLogSize, nullptr, log.data());
            std::cout << "ERROR::PROGRAM_LINKING_ERROR of type: " + kind + "\n" + log.data() + messageSeparator
                      << std::endl;
        }
    }
}

GlShader compileStage(const std::string& source, GLenum type)
{
    GlShader shader(glCreateShader(type));
    const GLchar* text = source.c_str();
    glShaderSource(shader.id(), 1, &text, nullptr);
    glCompileShader(shader.id());
    reportBuildErrors(shader.id(), std::to_string(type));
    return shader;
}

}  // namespace

ShaderProgram::ShaderProgram(const char* vertexPath, const char* fragmentPath, const char* geometryPath,
                             const char* computePath)
    : program_(glCreateProgram())
{
    const std::array<Stage, 4> stages{{
        {vertexPath, GL_VERTEX_SHADER},
        {fragmentPath, GL_FRAGMENT_SHADER},
        {geometryPath, GL_GEOMETRY_SHADER},
        {computePath, GL_COMPUTE_SHADER},
    }};

    // The stages are only flagged for deletion when their handles go at the
    // end: they stay attached and go with the program.
    std::vector<GlShader> shaders;
    for (const Stage& stage : stages) {
        if (stage.path == nullptr) {
            continue;
        }
        shaders.push_back(compileStage(readShaderFile(stage.path), stage.type));
        glAttachShader(program_.id(), shaders.back().id());
    }

    glLinkProgram(program_.id());
    reportBuildErrors(program_.id(), "PROGRAM");
    GLint status = 0;
    glGetProgramiv(program_.id(), GL_LINK_STATUS, &status);
    linked_ = status != 0;
}

void ShaderProgram::use() const
{
    glUseProgram(linked_ ? program_.id() : 0);
}

GLint ShaderProgram::location(const std::string& name) const
{
    return glGetUniformLocation(program_.id(), name.c_str());
}

void ShaderProgram::uniformInt(const std::string& name, GLint value)
{
    if (!linked_) {
        return;
    }
    glUniform1i(location(name), value);
}

void ShaderProgram::uniformUInt(const std::string& name, GLuint value)
{
    if (!linked_) {
        return;
    }
    glUniform1ui(location(name), value);
}

void ShaderProgram::uniformFloat(const std::string& name, GLfloat value)
{
    if (!linked_) {
        return;
    }
    glUniform1f(location(name), value);
}

void ShaderProgram::uniformVec2(const std::string& name, const glm::vec2& value)
{
    if (!linked_) {
        return;
    }
    glUniform2fv(location(name), 1, glm::value_ptr(value));
}

void ShaderProgram::uniformVec3(const std::string& name, const glm::vec3& value)
{
    if (!linked_) {
        return;
    }
    glUniform3fv(location(name), 1, glm::value_ptr(value));
}

void ShaderProgram::uniformVec4(const std::string& name, const glm::vec4& value)
{
    if (!linked_) {
        return;
    }
    glUniform4fv(location(name), 1, glm::value_ptr(value));
}

void ShaderProgram::uniformMat3(const std::string& name, const glm::mat3& value)
{
    if (!linked_) {
        return;
    }
    glUniformMatrix3fv(location(name), 1, GL_FALSE, glm::value_ptr(value));
}

void ShaderProgram::uniformMat4(const std::string& name, const glm::mat4& value)
{
    if (!linked_) {
        return;
    }
    glUniformMatrix4fv(location(name), 1, GL_FALSE, glm::value_ptr(value));
}

}  // namespace velmora
