// Files the programs read (shaders, settings, images, models, songs, video
// parts) are opened as what they must be: a regular file once links are
// followed, of a bounded size, by an open that never waits. A pipe, a device,
// a folder or a socket where a file is read would block the reader or feed it
// without end; each is turned away with a reason naming what it is.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>

namespace velmora {

// The most any one of the programs' input files may hold (a song of several
// minutes, a sky face, the landscape's model are all far below).
inline constexpr std::uintmax_t largestInputFile = std::uintmax_t{1} << 30;

// What a file that is not a regular file is, by its mode: "a folder", "a
// device", "a pipe", "a socket", or "not a regular file".
const char* kindOfFile(mode_t mode);

// Why `path` cannot be read as a regular file of at most `maxBytes` ("a pipe",
// "a device", "a folder", "larger than 1024 MiB", the system's reason when it
// cannot be opened), or nothing when it can. Opens and closes the file.
std::optional<std::string> whyNotARegularFile(const std::string& path, std::uintmax_t maxBytes = largestInputFile);

// The whole text of `path`, or nothing with `why` set as above. Reads at most
// `maxBytes`: a file that grows past it while read is refused too.
std::optional<std::string> readRegularFile(const std::string& path, std::uintmax_t maxBytes, std::string& why);

}  // namespace velmora
