/*
 * Opens a path once, checks what was opened, and only then reads it. Both public functions go
 * through openChecked, so they refuse the same files for the same reasons; one drops the
 * descriptor at once, the other reads it to the end. Descriptor closes it on every way out after
 * that.
 */
#include "core/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace velmora {
namespace {

// Owns one descriptor.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor()
    {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    // A copy would close the same number twice, the second time perhaps on a file opened since.
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

std::string tooLarge(std::uintmax_t maxBytes)
{
    // Whole mebibytes, rounded down: 1 << 20 bytes gives 1, and a limit below that prints as 0.
    return "larger than " + std::to_string(maxBytes >> 20) + " MiB";
}

// Opened without waiting (a pipe with no writer would hold a plain open for
// ever) and checked to be a regular file within the size; -1 with `why` set.
int openChecked(const std::string& path, std::uintmax_t maxBytes, std::string& why)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        // Taken before any other call can change errno; the fstat failure below likewise saves its
        // reason before closing.
        why = std::strerror(errno);
        return -1;
    }
    struct stat status {};
    // Asks about the open descriptor rather than the path, so a file swapped in under the same
    // name cannot slip between check and read.
    if (::fstat(fd, &status) != 0) {
        why = std::strerror(errno);
        ::close(fd);
        return -1;
    }
    if (!S_ISREG(status.st_mode)) {
        why = kindOfFile(status.st_mode);
        ::close(fd);
        return -1;
    }
    if (static_cast<std::uintmax_t>(status.st_size) > maxBytes) {
        why = tooLarge(maxBytes);
        ::close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

const char* kindOfFile(mode_t mode)
{
    if (S_ISDIR(mode)) {
        return "a folder";
    }
    if (S_ISCHR(mode) || S_ISBLK(mode)) {
        return "a device";
    }
    if (S_ISFIFO(mode)) {
        return "a pipe";
    }
    if (S_ISSOCK(mode)) {
        return "a socket";
    }
    return "not a regular file";
}

std::optional<std::string> whyNotARegularFile(const std::string& path, std::uintmax_t maxBytes)
{
    std::string why;
    const Descriptor fd(openChecked(path, maxBytes, why));
    if (fd.get() < 0) {
        return why;
    }
    return std::nullopt;
}

std::optional<std::string> readRegularFile(const std::string& path, std::uintmax_t maxBytes, std::string& why)
{
    const Descriptor fd(openChecked(path, maxBytes, why));
    if (fd.get() < 0) {
        return std::nullopt;
    }
    std::string text;
    char buffer[1 << 16];
    for (;;) {
        const ssize_t got = ::read(fd.get(), buffer, sizeof buffer);
        if (got < 0) {
            // A signal cut the read short before any data came; nothing is lost by asking again.
            if (errno == EINTR) {
                continue;
            }
            why = std::strerror(errno);
            return std::nullopt;
        }
        if (got == 0) {
            return text;
        }
        // Checked before appending, so the text never exceeds maxBytes even if the file has grown
        // since its size was taken.
        if (text.size() + static_cast<std::size_t>(got) > maxBytes) {
            why = tooLarge(maxBytes);
            return std::nullopt;
        }
        text.append(buffer, static_cast<std::size_t>(got));
    }
}

}  // namespace velmora
