/*
 * Maps changed files to the programs that use them and rebuilds those in place. The constructor
 * gathers the programs' paths for the watch; both public calls look at the watch, then go through
 * rebuild(), which collects problem lines and ends with a summary. Rebuilding makes GL calls, so
 * the programs' context must be current.
 */
#include "render/ShaderReloader.h"

#include <algorithm>
#include <set>

namespace velmora {
namespace {

// Each path is kept once, in the order first met, so a file shared by several programs is watched
// once.
std::vector<std::string> filesOf(const std::vector<ShaderProgram*>& programs)
{
    std::vector<std::string> files;
    for (const ShaderProgram* program : programs) {
        for (const std::string& file : program->files()) {
            if (std::find(files.begin(), files.end(), file) == files.end()) {
                files.push_back(file);
            }
        }
    }
    return files;
}

std::string counted(std::size_t count, const char* one, const char* many)
{
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

}  // namespace

ShaderReloader::ShaderReloader(std::vector<ShaderProgram*> programs)
    : programs_(std::move(programs)),
      watch_(filesOf(programs_))
{}

std::vector<std::string> ShaderReloader::reloadChanged()
{
    const std::vector<std::string> changed = watch_.changed();
    if (changed.empty()) {
        return {};
    }
    std::string what;
    for (const std::string& file : changed) {
        what += (what.empty() ? "" : ", ") + file;
    }
    return rebuild(changed, false, what);
}

std::vector<std::string> ShaderReloader::reloadAll()
{
    watch_.changed();  // whatever changed is rebuilt now, not again at the next look
    return rebuild({}, true, "every shader");
}

std::vector<std::string> ShaderReloader::rebuild(const std::vector<std::string>& files, bool every,
                                                 const std::string& what)
{
    std::vector<std::string> lines;
    std::set<std::string> said;  // a file shared by several programs is complained about once
    std::size_t rebuilt = 0;
    std::size_t kept = 0;
    for (ShaderProgram* program : programs_) {
        const bool concerned =
            every || std::any_of(files.begin(), files.end(), [&](const std::string& f) { return program->uses(f); });
        if (!concerned) {
            continue;
        }
        std::vector<std::string> problems;
        if (program->rebuild(problems)) {
            ++rebuilt;
            continue;
        }
        ++kept;
        for (const std::string& problem : problems) {
            if (said.insert(problem).second) {
                lines.push_back(problem);
            }
        }
    }
    // With two successes and one failure on a.frag: "Reloaded a.frag: 2 programs rebuilt, 1
    // program keeps the build it had (errors above)". The summary goes last so that "above" holds.
    std::string summary = "Reloaded " + what + ": " + counted(rebuilt, "program", "programs") + " rebuilt";
    if (kept > 0) {
        summary += ", " + counted(kept, "program keeps the build it had", "programs keep the builds they had") +
                   " (errors above)";
    }
    lines.push_back(summary);
    return lines;
}

}  // namespace velmora
