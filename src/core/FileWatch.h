// Notices when files change on disk: a file's modification time, size and
// whether it exists are remembered, and each look reports the files whose
// state differs from the look before. A look is one stat per file; nothing
// is read.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace velmora {

class FileWatch {
public:
    FileWatch() = default;
    // Remembers the files' states now: the first look reports only what
    // changes after this.
    explicit FileWatch(std::vector<std::string> paths);

    // The paths whose state changed since the last look (or the watch began),
    // in the order given. Appearing and disappearing count as changes.
    std::vector<std::string> changed();

    const std::vector<std::string>& paths() const { return paths_; }

private:
    struct FileState {
        bool exists = false;
        std::int64_t modifiedSeconds = 0;
        std::int64_t modifiedNanoseconds = 0;
        std::int64_t size = 0;
        bool operator==(const FileState&) const = default;
    };
    static FileState stateOf(const std::string& path);

    std::vector<std::string> paths_;
    std::vector<FileState> states_;
};

// What a driver's compile log says, one line per message, each starting with
// the file and, where the log gives it, the line (and column):
// "shader/phong.frag:12:3: error: ...". The forms of Mesa ("0:12(3): "),
// NVIDIA ("0(12) : ") and others ("ERROR: 0:12: ") are read; a line in none
// of them keeps its text after the file's name. Empty lines go.
std::vector<std::string> locatedLogLines(const std::string& path, const std::string& log);
// The same for a text assembled from several files, whose line L of the
// source numbered n is numbered n * 100000 + L: the line number picks the
// file and the line in it (`sources[0]`, the line as given, for a number
// past the files, and `sources[0]` for a line that names no place).
std::vector<std::string> locatedLogLines(const std::vector<std::string>& sources, const std::string& log);

}  // namespace velmora
