/*
 * Builds a tool's output in a temporary file in the output's own folder and renames it into place
 * once it is complete. Construction resolves a symbolic link, checks the path and creates the
 * temporary. Data then arrives through write, or closeDescriptor releases the file to a writer
 * that opens it by name. publish flushes, repeats the check and renames, and the destructor
 * removes a temporary that was never published. The path checks compare device and inode numbers,
 * so another spelling of a path does not matter.
 */
#include "common/OutputFile.h"

#include "core/RegularFile.h"

#include <stb/stb_image_write.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace velmora::tools {
namespace {

std::string cause(int error)
{
    return std::strerror(error);
}

bool isRead(const struct stat& status, const std::vector<FileIdentity>& readFiles)
{
    const FileIdentity identity{status.st_dev, status.st_ino};
    for (const FileIdentity& read : readFiles) {
        if (read == identity) {
            return true;
        }
    }
    return false;
}

// The temporary's name: hidden, the output's name, a short unique suffix;
// the output's name is shortened when the whole would pass the folder's
// name limit, so any name the folder allows as the output works.
std::string temporaryTemplate(const std::filesystem::path& folder, const std::string& name)
{
    const std::string suffix = ".XXXXXX";
    long limit = pathconf(folder.c_str(), _PC_NAME_MAX);
    // pathconf returns -1 both on failure and when there is no fixed limit, so both cases fall
    // back to 255.
    if (limit <= 0) {
        limit = 255;
    }
    std::string kept = name;
    // Leaves space for the leading dot and the seven-byte suffix: a limit of 255 gives the name
    // 247 bytes.
    const auto room = static_cast<std::size_t>(limit) - suffix.size() - 1;
    if (kept.size() > room) {
        kept.resize(room);
        // Not in the middle of a UTF-8 sequence.
        while (!kept.empty() && (static_cast<unsigned char>(kept.back()) & 0xC0) == 0x80) {
            kept.pop_back();
        }
        // The loop above removed the continuation bytes, and this removes their lead byte. A
        // character that ended exactly at the cut is dropped as well, which costs a few bytes but
        // never leaves half a sequence.
        if (!kept.empty() && (static_cast<unsigned char>(kept.back()) & 0x80) != 0) {
            kept.pop_back();
        }
    }
    return (folder / ("." + kept + suffix)).string();
}

}  // namespace

std::vector<FileIdentity> identitiesUnder(const std::vector<std::filesystem::path>& folders)
{
    std::vector<FileIdentity> identities;
    const auto add = [&](const std::filesystem::path& path) {
        struct stat status {};
        if (::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode)) {
            identities.push_back({status.st_dev, status.st_ino});
        }
    };
    for (const std::filesystem::path& folder : folders) {
        // An entry may itself be a file, such as /proc/self/exe; the iterator below then reports
        // an error and its loop is skipped.
        add(folder);
        std::error_code error;
        auto entry = std::filesystem::recursive_directory_iterator(
            folder, std::filesystem::directory_options::skip_permission_denied, error);
        // An error while advancing ends the walk of this folder, and the identities gathered so
        // far are kept.
        for (; !error && entry != std::filesystem::recursive_directory_iterator(); entry.increment(error)) {
            add(entry->path());
        }
    }
    return identities;
}

std::vector<FileIdentity> stageReadFiles()
{
    // The relative paths resolve against the working directory, so the list depends on where the
    // tool is started.
    return identitiesUnder({"../assets", "../shader", "/proc/self/exe"});
}

std::filesystem::path linkedOutput(const std::filesystem::path& path, const std::string& shownAs)
{
    struct stat link {};
    // lstat examines the link itself, where stat would follow it. A failure here returns the path
    // unchanged and leaves the reporting to checkOutputPath.
    if (::lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) {
        return path;
    }
    std::error_code error;
    // canonical resolves a whole chain of links at once, and fails on a dangling link or a loop.
    const std::filesystem::path target = std::filesystem::canonical(path, error);
    struct stat status {};
    if (error || ::stat(target.c_str(), &status) != 0) {
        throw OutputError("cannot write " + shownAs + ": it is a symbolic link to nothing, which is never replaced");
    }
    if (!S_ISREG(status.st_mode)) {
        throw OutputError("cannot write " + shownAs + ": it is a symbolic link to " + kindOfFile(status.st_mode) +
                          ", which is never replaced");
    }
    return target;
}

void checkOutputPath(const std::filesystem::path& path, bool overwrite, const std::vector<FileIdentity>& readFiles,
                     const std::string& shownAs)
{
    const std::string name = shownAs.empty() ? path.string() : shownAs;
    struct stat link {};
    if (::lstat(path.c_str(), &link) != 0) {
        // Only a missing name counts as free; other failures, such as a folder that may not be
        // searched, are refused.
        if (errno == ENOENT) {
            return;  // a new file
        }
        throw OutputError("cannot write " + name + ": " + cause(errno));
    }
    if (S_ISLNK(link.st_mode)) {
        // Replacing a link would lose the user's link and turn what it names
        // (a device, a descriptor) into a plain file: the file a link names
        // is the output, under the same rules.
        const std::filesystem::path target = linkedOutput(path, name);
        // The two are equal only if the link vanished or was replaced since the lstat above. The
        // old status still says link, so the regular-file test below refuses it.
        if (target != path) {
            checkOutputPath(target, overwrite, readFiles, name);
            return;
        }
    }
    struct stat status = link;
    if (!S_ISREG(status.st_mode)) {
        throw OutputError("cannot write " + name + ": it is " + kindOfFile(status.st_mode) +
                          ", which is never replaced");
    }
    // Tested before the overwrite flag, so --overwrite cannot permit replacing an input.
    if (isRead(status, readFiles)) {
        throw OutputError("cannot write " + name + ": it is a file this run reads, which is never replaced");
    }
    if (!overwrite) {
        throw OutputError("cannot write " + name + ": it exists (give --overwrite to replace it)");
    }
}

OutputFile::OutputFile(std::filesystem::path path, bool overwrite, std::vector<FileIdentity> readFiles,
                       std::string shownAs)
    : path_(std::move(path)),
      shownAs_(shownAs.empty() ? path_.string() : std::move(shownAs)),
      overwrite_(overwrite),
      readFiles_(std::move(readFiles))
{
    if (path_.empty()) {
        throw OutputError("cannot write " + shownAs_ + ": the name is empty");
    }
    // Must come before the folder is taken from path_: the temporary then sits beside the real
    // file, and the final rename replaces that file and not the link.
    followLinks();
    checkOutputPath(path_, overwrite_, readFiles_, shownAs_);
    const std::filesystem::path folder = path_.has_parent_path() ? path_.parent_path() : ".";
    const std::string name = path_.filename().string();
    if (name.empty() || name == "." || name == "..") {
        throw OutputError("cannot write " + shownAs_ + ": it names a folder, not a file");
    }
    std::string pattern = temporaryTemplate(folder, name);
    // mkostemp fills in the X characters of pattern in place, so temporary_ can be set from it
    // only afterwards.
    descriptor_ = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (descriptor_ < 0) {
        throw OutputError("cannot write " + shownAs_ + ": " + cause(errno));
    }
    temporary_ = pattern;
    // Made private (0600); the finished file gets what a new file would.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    // With a umask of 022 this gives 0644.
    if (::fchmod(descriptor_, 0666 & ~mask) != 0) {
        // A constructor that throws gets no destructor call, so the cleanup is done here, with
        // errno saved before close and unlink can change it.
        const int error = errno;
        ::close(descriptor_);
        ::unlink(temporary_.c_str());
        throw OutputError("cannot write " + shownAs_ + ": " + cause(error));
    }
}

void OutputFile::followLinks()
{
    path_ = linkedOutput(path_, shownAs_);
}

OutputFile::~OutputFile()
{
    if (descriptor_ >= 0) {
        ::close(descriptor_);
    }
    if (!published_ && !temporary_.empty()) {
        ::unlink(temporary_.c_str());
    }
}

void OutputFile::write(const void* data, std::size_t size)
{
    if (descriptor_ < 0) {
        throw OutputError("cannot write " + shownAs_ + ": it is closed");
    }
    const auto* bytes = static_cast<const unsigned char*>(data);
    // One call may accept only part of the data: if 1000 of 4096 bytes are written, the loop
    // continues with the remaining 3096.
    while (size > 0) {
        const ssize_t written = ::write(descriptor_, bytes, size);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw OutputError("cannot write " + shownAs_ + ": " + cause(errno));
        }
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
}

void OutputFile::closeDescriptor()
{
    if (descriptor_ < 0) {
        return;
    }
    // The member becomes -1 before the result is examined, so the destructor never closes the same
    // number twice, even after a failure. close can report a delayed write error, hence the check.
    const int closed = ::close(std::exchange(descriptor_, -1));
    if (closed != 0) {
        throw OutputError("cannot write " + shownAs_ + ": " + cause(errno));
    }
}

void OutputFile::publish()
{
    if (descriptor_ >= 0) {
        if (::fsync(descriptor_) != 0) {
            throw OutputError("cannot write " + shownAs_ + ": " + cause(errno));
        }
        closeDescriptor();
    } else {
        // The descriptor was already closed for a writer that used the name; a read-only one is
        // enough for fsync to flush that file's data.
        const int reopened = ::open(temporary_.c_str(), O_RDONLY | O_CLOEXEC);
        if (reopened < 0 || ::fsync(reopened) != 0) {
            const int error = errno;
            if (reopened >= 0) {
                ::close(reopened);
            }
            throw OutputError("cannot write " + shownAs_ + ": " + cause(error));
        }
        ::close(reopened);
    }
    // What is at the output now may have changed while the file was written.
    checkOutputPath(path_, overwrite_, readFiles_, shownAs_);
    // rename replaces an existing output in one step, so the path is never briefly empty.
    if (overwrite_) {
        if (::rename(temporary_.c_str(), path_.c_str()) != 0) {
            throw OutputError("cannot name " + shownAs_ + ": " + cause(errno));
        }
    } else if (::renameat2(AT_FDCWD, temporary_.c_str(), AT_FDCWD, path_.c_str(), RENAME_NOREPLACE) != 0) {
        // The name was free at the check above, so another process took it in between.
        if (errno == EEXIST) {
            throw OutputError("cannot write " + shownAs_ +
                              ": it was made by another program while this one wrote (give --overwrite to replace it)");
        }
        // File systems without the no-replace rename: a new hard link fails
        // the same way on a name that exists.
        if ((errno != EINVAL && errno != ENOSYS) || ::link(temporary_.c_str(), path_.c_str()) != 0) {
            throw OutputError("cannot name " + shownAs_ + ": " + cause(errno));
        }
        ::unlink(temporary_.c_str());
    }
    // From here the destructor leaves the temporary's name alone; it no longer belongs to this
    // object.
    published_ = true;
}

void writePngOutput(OutputFile& output, int width, int height, int channels, const unsigned char* pixels)
{
    // Carries the first write error out of the encoder's callback, since an exception must not
    // unwind through the C library's frames.
    struct Sink {
        OutputFile* output;
        std::string error;
    } sink{&output, {}};
    const auto append = [](void* context, void* data, int size) {
        auto* target = static_cast<Sink*>(context);
        // After one failure the later chunks are dropped, because writing them would leave a gap
        // in the file.
        if (!target->error.empty()) {
            return;
        }
        try {
            target->output->write(data, static_cast<std::size_t>(size));
        } catch (const OutputError& error) {
            target->error = error.what();
        }
    };
    // The stride means rows are packed without padding: 1920 RGB pixels take 5760 bytes.
    const int encoded = stbi_write_png_to_func(append, &sink, width, height, channels, pixels, width * channels);
    // Examined before the encoder's result, which knows nothing of failed writes and could still
    // report success.
    if (!sink.error.empty()) {
        throw OutputError(sink.error);
    }
    if (encoded == 0) {
        throw OutputError("cannot write " + output.shownAs() + ": the PNG encoder failed");
    }
}

}  // namespace velmora::tools
