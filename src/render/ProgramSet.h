// The programs of one frame. Every program the frame's passes make is made
// into the set and joins it on its own (and leaves it when it goes), so the
// shaders' live reload sees each program without a list to keep in step:
// a new variant or a new pass is reloadable the moment it exists.
#pragma once

#include <vector>

namespace velmora {

class ShaderProgram;

class ProgramSet {
public:
    ProgramSet() = default;
    ProgramSet(const ProgramSet&) = delete;
    ProgramSet& operator=(const ProgramSet&) = delete;

    // The programs alive in the set, in the order they were made. The
    // pointers are good while those programs live.
    const std::vector<ShaderProgram*>& all() const { return programs_; }

private:
    friend class ShaderProgram;
    void join(ShaderProgram* program) { programs_.push_back(program); }
    void leave(ShaderProgram* program);
    void replace(ShaderProgram* from, ShaderProgram* to);

    std::vector<ShaderProgram*> programs_;
};

}  // namespace velmora
