// Keeps the running programs in step with their files: each look at the files
// rebuilds, in place, every program built from one that changed since the
// look before. A rebuild that fails keeps the program as it was. What
// happened comes back as the lines the terminal gets; a look that finds
// nothing changed rebuilds nothing and says nothing.
#pragma once

#include "core/FileWatch.h"
#include "render/ShaderProgram.h"

#include <string>
#include <vector>

namespace velmora {

class ShaderReloader {
public:
    // Watches every file the programs are built from. The programs must
    // outlive the reloader.
    explicit ShaderReloader(std::vector<ShaderProgram*> programs);

    // One look at the files (a stat each), and the rebuilds it calls for.
    std::vector<std::string> reloadChanged();
    // Every program rebuilt from its files, changed or not.
    std::vector<std::string> reloadAll();

    const std::vector<std::string>& files() const { return watch_.paths(); }

private:
    // Rebuilds the programs using any of `files` (all of them when `every`)
    // and says so under `what`.
    std::vector<std::string> rebuild(const std::vector<std::string>& files, bool every, const std::string& what);

    std::vector<ShaderProgram*> programs_;
    FileWatch watch_;
};

}  // namespace velmora
