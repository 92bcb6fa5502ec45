/*
 * Finds the running program through Linux's /proc/self/exe link and makes its folder the working
 * folder. Filesystem errors come back as an empty path or false, not as exceptions.
 */
#include "core/StageFolder.h"

#include <system_error>

namespace velmora {

std::filesystem::path executableFolder()
{
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error || !executable.has_parent_path()) {
        return {};
    }
    return executable.parent_path();
}

bool enterStageFolder()
{
    const std::filesystem::path folder = executableFolder();
    if (folder.empty()) {
        return false;
    }
    std::error_code error;
    std::filesystem::current_path(folder, error);
    return !error;
}

}  // namespace velmora
