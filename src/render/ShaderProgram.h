// One linked GPU program built from up to four GLSL files (vertex, fragment,
// geometry, compute) and the defines of its variant, with typed setters for
// its uniforms.
//
// Building never fails from the caller's side: a missing file, a stage that
// does not compile or a program that does not link prints its message and the
// object still holds a program name. A broken program is never made current:
// use() leaves no program in use, so its draws show nothing (rather than
// running whatever program was current before, over every pixel), and its
// uniform setters do nothing.
//
// The program can be built again from the same files while it is in use
// (the shaders' live reload): the new build takes the old one's place only
// when it links, so a mistake in a file leaves the program as it was.
#pragma once

#include "render/GlHandle.h"
#include "render/ProgramSet.h"

#include <glm/glm.hpp>

#include <cstddef>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace velmora {

class ShaderProgram;

// A uniform of one program, of type T (GLint, GLuint, GLfloat, glm::vec2 to
// vec4, mat3, mat4): its name is looked up when the handle is made and again
// after each rebuild, never per frame. A default handle sets nothing.
template <typename T>
class Uniform {
public:
    Uniform() = default;

private:
    friend class ShaderProgram;
    explicit Uniform(std::size_t slot) : slot_(slot) {}
    std::size_t slot_ = static_cast<std::size_t>(-1);
};

// What a program is built from: a file per stage (null: no such stage) and
// the variant's defines, each a "#define NAME" line under every stage's
// #version line ({"SPOT_LIGHTS_OFF", "UNTEXTURED"}).
struct ProgramFiles {
    const char* vertex = nullptr;
    const char* fragment = nullptr;
    const char* geometry = nullptr;
    const char* compute = nullptr;
    std::vector<std::string> defines;
};

class ShaderProgram {
public:
    // The files are read and compiled on every construction; there is no
    // cache of built programs. A driver's message names the file and line
    // the author edits (a snippet's own, in an assembled file).
    explicit ShaderProgram(const ProgramFiles& files);
    // The same, and a member of `set` while it lives (the set must outlive it).
    ShaderProgram(ProgramSet& set, const ProgramFiles& files);
    // Null paths are absent stages; no defines.
    ShaderProgram(const char* vertexPath, const char* fragmentPath, const char* geometryPath = nullptr,
                  const char* computePath = nullptr);
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;
    // A moved program takes the moved-from one's place in its set.
    ShaderProgram(ShaderProgram&& other) noexcept;
    ShaderProgram& operator=(ShaderProgram&& other) noexcept;

    void use() const;
    GLuint id() const { return program_.id(); }
    // Whether the program linked; a compute program that did not is not run.
    bool linked() const { return linked_; }

    // The files it is built from, in stage order (vertex, fragment, geometry,
    // compute).
    std::vector<std::string> files() const;
    bool uses(const std::string& path) const;
    const std::vector<std::string>& defines() const { return defines_; }

    // Builds the program again from its files. When every file reads and the
    // new program links, it replaces the current one (id() changes) and true
    // comes back. Otherwise the current program stays as it was, nothing is
    // printed, and `problems` gets one line per problem, each naming the file
    // and, where the driver says, the line.
    bool rebuild(std::vector<std::string>& problems);

    // The handle of uniform `name` (see Uniform); a name the program does
    // not use gives one that sets nothing, without an error.
    template <typename T>
    Uniform<T> uniform(const std::string& name)
    {
        slots_.push_back({name, location(name)});
        return Uniform<T>(slots_.size() - 1);
    }
    // Sets a handle's uniform on this program, which must be current (call
    // use() first) and must be the program that made the handle.
    template <typename T>
    void set(Uniform<T> uniform, const std::type_identity_t<T>& value)
    {
        if (linked_ && uniform.slot_ < slots_.size()) {
            upload(slots_[uniform.slot_].location, value);
        }
    }

    // By name, for the odd uniform set outside a frame's loop. Each setter
    // acts on the current program (call use() first). The locations are
    // learnt once, when the program links; a name the program does not use
    // sets nothing, without an error.
    void uniformInt(const std::string& name, GLint value);
    void uniformUInt(const std::string& name, GLuint value);
    void uniformFloat(const std::string& name, GLfloat value);
    void uniformVec2(const std::string& name, const glm::vec2& value);
    void uniformVec3(const std::string& name, const glm::vec3& value);
    void uniformVec4(const std::string& name, const glm::vec4& value);
    void uniformMat3(const std::string& name, const glm::mat3& value);
    void uniformMat4(const std::string& name, const glm::mat4& value);

private:
    struct StageFile {
        std::string path;
        GLenum type;
    };
    GLint location(const std::string& name) const;
    // A handle's name and its location in the linked program.
    struct Slot {
        std::string name;
        GLint location;
    };
    static void upload(GLint location, GLint value);
    static void upload(GLint location, GLuint value);
    static void upload(GLint location, GLfloat value);
    static void upload(GLint location, const glm::vec2& value);
    static void upload(GLint location, const glm::vec3& value);
    static void upload(GLint location, const glm::vec4& value);
    static void upload(GLint location, const glm::mat3& value);
    static void upload(GLint location, const glm::mat4& value);
    // Names `program` after the files and defines it is built from.
    void label(GLuint program) const;
    // Every active uniform's location by name; an array's elements by
    // "name[i]" and its first also by "name".
    static std::unordered_map<std::string, GLint> activeUniforms(GLuint program);

    ProgramSet* set_ = nullptr;
    std::vector<StageFile> stages_;
    std::vector<std::string> defines_;
    GlProgram program_;
    bool linked_ = false;
    std::unordered_map<std::string, GLint> locations_;
    std::vector<Slot> slots_;  // the handles made, by their slot
};

}  // namespace velmora
