// Program building: read each stage's file, compile it, attach it, link, and
// print what the driver says about anything that failed.
#include "render/ShaderProgram.h"

#include "core/FileWatch.h"
#include "core/RegularFile.h"
#include "core/ShaderSource.h"

#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <utility>
#include <vector>

namespace velmora {
namespace {

// The info logs are fetched into a fixed buffer; longer logs are cut to fit.
constexpr GLsizei infoLogSize = 1024;

constexpr const char* messageSeparator = "\n -- --------------------------------------------------- -- ";

// A shader source is text of a few kilobytes; anything past this is not one.
constexpr std::uintmax_t largestShaderFile = std::uintmax_t{16} << 20;

// A file that cannot be read yields an empty text: the stage is still compiled
// and attached, and the driver's own complaints about it get printed. What is
// not a regular file (a pipe, a device) or is too large is never read, and
// the line says what it is.
std::string readShaderFile(const std::string& path)
{
    std::string why;
    std::optional<std::string> text = readRegularFile(path, largestShaderFile, why);
    if (!text) {
        std::cout << "ERROR::SHADER::FILE_NOT_SUCCESFULLY_READ: " << path;
        // symlink_status does not follow links, so a link whose target is gone still counts as
        // existing and gets its reason printed. A path with nothing at it is reported alone.
        if (std::filesystem::exists(std::filesystem::symlink_status(path))) {
            std::cout << " (" << why << ")";
        }
        std::cout << std::endl;
        return {};
    }
    return *text;
}

std::string shaderLog(GLuint shader)
{
    // The buffer starts zeroed, so the text is empty if the driver writes nothing. The size passed
    // to GL includes the terminator, which leaves room for 1023 characters.
    std::array<GLchar, infoLogSize> log{};
    glGetShaderInfoLog(shader, infoLogSize, nullptr, log.data());
    return log.data();
}

std::string programLog(GLuint program)
{
    std::array<GLchar, infoLogSize> log{};
    glGetProgramInfoLog(program, infoLogSize, nullptr, log.data());
    return log.data();
}

bool compileStatus(GLuint shader)
{
    GLint status = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &status);
    return status != 0;
}

bool linkStatus(GLuint program)
{
    GLint status = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &status);
    return status != 0;
}

// The driver's log with each line placed in the file the author edits
// ("shader/include/brick_arrival.glsl:35: error: ..."), as a rebuild says it;
// `sources` are the files of the stage's text, by source number.
std::string placedLog(const std::vector<std::string>& sources, const std::string& log)
{
    std::string text;
    for (const std::string& line : locatedLogLines(sources, log)) {
        text += line + "\n";
    }
    return text;
}

// Kind is the shader type as decimal text, or "PROGRAM" for the link;
// `sources` are the stage's files, by source number.
void reportBuildErrors(GLuint object, const std::string& kind, const std::vector<std::string>& sources = {})
{
    // Shaders and programs have separate status and log queries, so `kind` also decides which pair
    // is used on `object`. Nothing is printed when the status is good.
    if (kind != "PROGRAM") {
        if (!compileStatus(object)) {
            std::cout << "ERROR::SHADER_COMPILATION_ERROR of type: " + kind + "\n" +
                             placedLog(sources, shaderLog(object)) + messageSeparator
                      << std::endl;
        }
    } else if (!linkStatus(object)) {
        std::cout << "ERROR::PROGRAM_LINKING_ERROR of type: " + kind + "\n" + programLog(object) + messageSeparator
                  << std::endl;
    }
}

// Returns the shader whether or not it compiled; the caller asks compileStatus. GL copies the text
// during glShaderSource, so `source` need not live longer than this call. The null length array
// means the text is read up to its terminator.
GlShader compileStage(const std::string& source, GLenum type)
{
    GlShader shader(glCreateShader(type));
    const GLchar* text = source.c_str();
    glShaderSource(shader.id(), 1, &text, nullptr);
    glCompileShader(shader.id());
    return shader;
}

}  // namespace

ShaderProgram::ShaderProgram(const char* vertexPath, const char* fragmentPath, const char* geometryPath,
                             const char* computePath)
    : ShaderProgram(ProgramFiles{vertexPath, fragmentPath, geometryPath, computePath, {}})
{}

// The delegated constructor has finished by the time the body runs, so the program is fully built
// before the set learns its address.
ShaderProgram::ShaderProgram(ProgramSet& set, const ProgramFiles& files) : ShaderProgram(files)
{
    set_ = &set;
    set_->join(this);
}

ShaderProgram::~ShaderProgram()
{
    // The set refers to the program by address, so the entry must go before the object does.
    if (set_ != nullptr) {
        set_->leave(this);
    }
}

// Uniform handles are slot numbers, not pointers, so those made by `other` work on this object
// once slots_ has moved. `other` is left without a set and unlinked: its destructor leaves no set,
// its use() selects no program and its setters do nothing.
ShaderProgram::ShaderProgram(ShaderProgram&& other) noexcept
    : set_(std::exchange(other.set_, nullptr)),
      stages_(std::move(other.stages_)),
      defines_(std::move(other.defines_)),
      program_(std::move(other.program_)),
      linked_(std::exchange(other.linked_, false)),
      locations_(std::move(other.locations_)),
      slots_(std::move(other.slots_))
{
    if (set_ != nullptr) {
        set_->replace(&other, this);
    }
}

ShaderProgram& ShaderProgram::operator=(ShaderProgram&& other) noexcept
{
    if (this != &other) {
        // This object's own entry must go first, while set_ still points to the old set. With both
        // programs in one set holding [A, B], A = std::move(B) gives [B] after leave and [A] after
        // replace; without the leave it would end as [A, A].
        if (set_ != nullptr) {
            set_->leave(this);
        }
        set_ = std::exchange(other.set_, nullptr);
        stages_ = std::move(other.stages_);
        defines_ = std::move(other.defines_);
        program_ = std::move(other.program_);
        linked_ = std::exchange(other.linked_, false);
        locations_ = std::move(other.locations_);
        slots_ = std::move(other.slots_);
        if (set_ != nullptr) {
            set_->replace(&other, this);
        }
    }
    return *this;
}

void ProgramSet::leave(ShaderProgram* program)
{
    // Removes by address and keeps the order of the rest; a program that is not in the list
    // changes nothing.
    std::erase(programs_, program);
}

void ProgramSet::replace(ShaderProgram* from, ShaderProgram* to)
{
    // Overwrites the entry where it stands, so a moved program keeps its position. The list does
    // not grow, so nothing is allocated on behalf of the noexcept moves that call this.
    std::replace(programs_.begin(), programs_.end(), from, to);
}

ShaderProgram::ShaderProgram(const ProgramFiles& files) : defines_(files.defines), program_(glCreateProgram())
{
    const std::array<std::pair<const char*, GLenum>, 4> given{{
        {files.vertex, GL_VERTEX_SHADER},
        {files.fragment, GL_FRAGMENT_SHADER},
        {files.geometry, GL_GEOMETRY_SHADER},
        {files.compute, GL_COMPUTE_SHADER},
    }};
    for (const auto& [path, type] : given) {
        // The path is copied into a string here, so the caller's pointers are not needed after
        // construction; files(), uses() and rebuild() work from the copies. A null pointer must
        // not reach that string.
        if (path != nullptr) {
            stages_.push_back({path, type});
        }
    }

    // The stages are only flagged for deletion when their handles go at the
    // end: they stay attached and go with the program.
    std::vector<GlShader> shaders;
    // A failed stage does not stop the loop, so one construction reports the errors of every
    // stage. The type is printed as its decimal GL value: a vertex stage shows as 35633.
    for (const StageFile& stage : stages_) {
        const std::string text = readShaderFile(stage.path);
        shaders.push_back(compileStage(withDefines(text, defines_), stage.type));
        reportBuildErrors(shaders.back().id(), std::to_string(stage.type), assembledSources(text, stage.path));
        glAttachShader(program_.id(), shaders.back().id());
    }

    // A stage that did not compile is attached all the same, which makes the link fail too, so a
    // link message can follow a compile message for the same mistake.
    glLinkProgram(program_.id());
    label(program_.id());
    reportBuildErrors(program_.id(), "PROGRAM");
    linked_ = linkStatus(program_.id());
    // After a failed link the map stays empty, so handles made then get location -1. They come to
    // life when a later rebuild() links and looks their names up again.
    if (linked_) {
        locations_ = activeUniforms(program_.id());
    }
}

std::vector<std::string> ShaderProgram::files() const
{
    std::vector<std::string> paths;
    for (const StageFile& stage : stages_) {
        paths.push_back(stage.path);
    }
    return paths;
}

bool ShaderProgram::uses(const std::string& path) const
{
    // Compares the path as text, without normalizing it: a file matches only in the spelling the
    // constructor was given, which is also the spelling files() returns.
    return std::any_of(stages_.begin(), stages_.end(), [&](const StageFile& stage) { return stage.path == path; });
}

// Works in three steps: read every file, compile every stage, link. Each step finishes before its
// failures are acted on, so `problems` covers all stages that failed in it. The members are not
// touched until the new program has linked.
bool ShaderProgram::rebuild(std::vector<std::string>& problems)
{
    std::vector<std::string> sources;
    bool readable = true;
    for (const StageFile& stage : stages_) {
        std::string why;
        std::optional<std::string> text = readRegularFile(stage.path, largestShaderFile, why);
        if (!text) {
            problems.push_back(stage.path + ": cannot be read (" + why + ")");
            readable = false;
        }
        // An unreadable file still gets an entry, which keeps `sources` parallel to stages_. Those
        // empty texts are never compiled, because the function returns before that.
        sources.push_back(text.value_or(std::string{}));
    }
    if (!readable) {
        return false;
    }

    // The new build is held in locals, so any early return drops it and leaves program_ in place.
    GlProgram program(glCreateProgram());
    std::vector<GlShader> shaders;
    bool compiled = true;
    for (std::size_t i = 0; i < stages_.size(); ++i) {
        shaders.push_back(compileStage(withDefines(sources[i], defines_), stages_[i].type));
        if (!compileStatus(shaders.back().id())) {
            const std::vector<std::string> lines =
                locatedLogLines(assembledSources(sources[i], stages_[i].path), shaderLog(shaders.back().id()));
            problems.insert(problems.end(), lines.begin(), lines.end());
            compiled = false;
        }
        glAttachShader(program.id(), shaders.back().id());
    }
    // Linking is skipped when a stage failed, so the list holds the compile errors without the
    // link failure they would cause.
    if (!compiled) {
        return false;
    }
    glLinkProgram(program.id());
    label(program.id());
    if (!linkStatus(program.id())) {
        std::string names;
        for (const StageFile& stage : stages_) {
            names += (names.empty() ? "" : " + ") + stage.path;
        }
        // A link error belongs to no single file, so each non-empty log line is prefixed with all
        // the stage paths, as in "a.vert + b.frag: link: ...".
        std::istringstream log(programLog(program.id()));
        std::string line;
        bool said = false;
        while (std::getline(log, line)) {
            if (!line.empty()) {
                problems.push_back(names + ": link: " + line);
                said = true;
            }
        }
        // A driver may give no text for a failed link; this makes sure the failure still leaves a
        // line.
        if (!said) {
            problems.push_back(names + ": does not link");
        }
        return false;
    }
    // Uniform values belong to the GL program object, so the new one starts from its initial
    // values and anything set only once has to be set again. It is not made current here either:
    // use() must be called before setting uniforms.
    program_ = std::move(program);
    linked_ = true;
    locations_ = activeUniforms(program_.id());
    // The handles find their uniforms in the new build (a name may have
    // moved, or come or gone with the edit).
    for (Slot& slot : slots_) {
        // Only the location changes. Slots keep their positions, so handles already given out stay
        // valid; a name the new build lacks gets -1.
        slot.location = location(slot.name);
    }
    return true;
}

void ShaderProgram::label(GLuint program) const
{
    // Its files and its variant's defines, for a frame capture (apitrace,
    // RenderDoc): "../shader/phong.vert + ../shader/phong.frag (UNTEXTURED)".
    std::string name;
    for (const StageFile& stage : stages_) {
        name += (name.empty() ? "" : " + ") + stage.path;
    }
    std::string defines;
    for (const std::string& define : defines_) {
        defines += (defines.empty() ? " (" : " ") + define;
    }
    // The opening parenthesis comes with the first define, so the closing one is added only if
    // there was any. Two defines read " (SPOT_LIGHTS_OFF UNTEXTURED)".
    name += defines.empty() ? "" : defines + ")";
    glObjectLabel(GL_PROGRAM, program, -1, name.c_str());
}

std::unordered_map<std::string, GLint> ShaderProgram::activeUniforms(GLuint program)
{
    std::unordered_map<std::string, GLint> locations;
    GLint count = 0;
    GLint longest = 0;
    glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
    glGetProgramiv(program, GL_ACTIVE_UNIFORM_MAX_LENGTH, &longest);
    // The reported length includes the terminator. At least one element is kept so that the buffer
    // is never empty, even for a program without uniforms.
    std::vector<GLchar> name(static_cast<std::size_t>(std::max(longest, 1)));
    for (GLint i = 0; i < count; ++i) {
        GLsizei length = 0;
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(program, static_cast<GLuint>(i), longest, &length, &size, &type, name.data());
        std::string uniform(name.data(), static_cast<std::size_t>(length));
        const GLint at = glGetUniformLocation(program, uniform.c_str());
        if (at < 0) {
            continue;  // a member of a uniform block
        }
        locations[uniform] = at;
        const std::string firstElement = "[0]";
        // GL lists an array of plain values once, under its first element. For "weights[0]" of
        // size 3 the map gets "weights[0]", "weights", "weights[1]" and "weights[2]".
        if (uniform.size() > firstElement.size() &&
            uniform.compare(uniform.size() - firstElement.size(), firstElement.size(), firstElement) == 0) {
            const std::string base = uniform.substr(0, uniform.size() - firstElement.size());
            locations[base] = at;
            for (GLint element = 1; element < size; ++element) {
                const std::string elementName = base + "[" + std::to_string(element) + "]";
                locations[elementName] = glGetUniformLocation(program, elementName.c_str());
            }
        }
    }
    return locations;
}

void ShaderProgram::use() const
{
    glUseProgram(linked_ ? program_.id() : 0);
}

GLint ShaderProgram::location(const std::string& name) const
{
    const auto found = locations_.find(name);
    // GL silently ignores a set at location -1, so an unknown name needs no check in the setters.
    return found == locations_.end() ? -1 : found->second;
}

// The overloads choose the GL call from the C++ type, which must suit the type declared in the
// shader: a sampler, for instance, accepts only this int form.
void ShaderProgram::upload(GLint location, GLint value)
{
    glUniform1i(location, value);
}

void ShaderProgram::upload(GLint location, GLuint value)
{
    glUniform1ui(location, value);
}

void ShaderProgram::upload(GLint location, GLfloat value)
{
    glUniform1f(location, value);
}

void ShaderProgram::upload(GLint location, const glm::vec2& value)
{
    // The count of 1 is the number of vectors, not of floats.
    glUniform2fv(location, 1, glm::value_ptr(value));
}

void ShaderProgram::upload(GLint location, const glm::vec3& value)
{
    glUniform3fv(location, 1, glm::value_ptr(value));
}

void ShaderProgram::upload(GLint location, const glm::vec4& value)
{
    glUniform4fv(location, 1, glm::value_ptr(value));
}

void ShaderProgram::upload(GLint location, const glm::mat3& value)
{
    // glm stores matrices column by column, as GL expects, so no transpose is asked for.
    glUniformMatrix3fv(location, 1, GL_FALSE, glm::value_ptr(value));
}

void ShaderProgram::upload(GLint location, const glm::mat4& value)
{
    glUniformMatrix4fv(location, 1, GL_FALSE, glm::value_ptr(value));
}

void ShaderProgram::uniformInt(const std::string& name, GLint value)
{
    // With an unlinked program use() leaves none current, and a glUniform call would then raise a
    // GL error. The name is looked up in the map on each call, without asking the driver.
    if (linked_) {
        upload(location(name), value);
    }
}

void ShaderProgram::uniformUInt(const std::string& name, GLuint value)
{
    // The method's name fixes the GL type: a plain literal 1 passed here goes out as unsigned,
    // where overload resolution would have taken it for an int.
    if (linked_) {
        upload(location(name), value);
    }
}

void ShaderProgram::uniformFloat(const std::string& name, GLfloat value)
{
    if (linked_) {
        upload(location(name), value);
    }
}

void ShaderProgram::uniformVec2(const std::string& name, const glm::vec2& value)
{
    if (linked_) {
        upload(location(name), value);
    }
}

void ShaderProgram::uniformVec3(const std::string& name, const glm::vec3& value)
{
    if (linked_) {
        upload(location(name), value);
    }
}

void ShaderProgram::uniformVec4(const std::string& name, const glm::vec4& value)
{
    if (linked_) {
        upload(location(name), value);
    }
}

void ShaderProgram::uniformMat3(const std::string& name, const glm::mat3& value)
{
    if (linked_) {
        upload(location(name), value);
    }
}

void ShaderProgram::uniformMat4(const std::string& name, const glm::mat4& value)
{
    if (linked_) {
        upload(location(name), value);
    }
}

}  // namespace velmora
