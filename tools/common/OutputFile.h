// A file the user names as a tool's output (a video, a still, a sheet).
//
// The tools never destroy what is not theirs. An output that exists is
// refused unless the user allows replacing it, and even then only a regular
// file is replaced: never a device, a folder, a socket or a pipe, never a
// symbolic link (an output named by a link to a regular file is written to
// that file, under the same rules), and never a
// file the run itself reads (compared by file identity, so links and ".."
// do not hide it). The file is written under a temporary name beside the
// output, made with exclusive creation, and takes the output's name only when
// complete; until then, and on any failure, the output path keeps what it
// held. Two runs to one output never both succeed with a broken file: without
// permission to replace, the second to finish is refused; with it, each
// writes its own temporary and the last complete one wins whole.
#pragma once

#include <cstddef>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <sys/types.h>
#include <vector>

namespace velmora::tools {

// One line naming the file and the cause.
class OutputError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A file's identity: its device and inode.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const FileIdentity&) const = default;
};

// The identities of every file under `folders` (followed through links),
// and of the files themselves when they are files. What cannot be read is
// left out.
std::vector<FileIdentity> identitiesUnder(const std::vector<std::filesystem::path>& folders);

// The files a run from a stage reads: everything under ../assets and
// ../shader, and the running program.
std::vector<FileIdentity> stageReadFiles();

// The file an output named by a symbolic link is written to: the regular
// file the link names. `path` itself when it is no link; throws OutputError
// for a link to anything else or to nothing (a link is never replaced).
std::filesystem::path linkedOutput(const std::filesystem::path& path, const std::string& shownAs);

// Throws OutputError unless `path` may become the output: absent, or (with
// `overwrite`) a regular file that is none of `readFiles`.
void checkOutputPath(const std::filesystem::path& path, bool overwrite, const std::vector<FileIdentity>& readFiles,
                     const std::string& shownAs = {});

class OutputFile {
public:
    // Checks the output and makes its temporary; throws OutputError. Messages
    // name the file as `shownAs` (the user's own text), or by its path.
    OutputFile(std::filesystem::path path, bool overwrite, std::vector<FileIdentity> readFiles,
               std::string shownAs = {});
    // Removes the temporary unless published.
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    const std::filesystem::path& path() const { return path_; }
    const std::string& shownAs() const { return shownAs_; }
    const std::filesystem::path& temporaryPath() const { return temporary_; }

    // Appends to the temporary; throws OutputError on a failed write (a full
    // disk, a file size limit).
    void write(const void* data, std::size_t size);
    // Closes the temporary's descriptor, checked, for writers that open the
    // temporary by its name (the MP4 muxer). Done by publish() otherwise.
    void closeDescriptor();
    // Flushes the complete temporary to the disk and gives it the output's
    // name, checking the output again; throws OutputError.
    void publish();

private:
    // An output named by a link becomes the regular file it names; a link
    // to anything else is refused.
    void followLinks();

    std::filesystem::path path_;
    std::string shownAs_;
    bool overwrite_;
    std::vector<FileIdentity> readFiles_;
    std::filesystem::path temporary_;
    int descriptor_ = -1;
    bool published_ = false;
};

// `image` (RGB or RGBA, rows top first) as a PNG to `output`.
void writePngOutput(OutputFile& output, int width, int height, int channels, const unsigned char* pixels);

}  // namespace velmora::tools
