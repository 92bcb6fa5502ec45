/*
 * Spots changed files by comparing stat results, and rewrites compile logs so that their lines
 * start with a file name. The watch keeps one state per path at the same index, set by the
 * constructor and replaced by changed(). The log half splits the text into lines and walks each
 * with a position that the small helpers advance; a line that fits no form comes back empty, and
 * the caller puts the first file's name before it instead.
 */
#include "core/FileWatch.h"

#include "core/ShaderSource.h"

#include <sys/stat.h>

#include <cctype>
#include <sstream>

namespace velmora {

FileWatch::FileWatch(std::vector<std::string> paths) : paths_(std::move(paths))
{
    states_.reserve(paths_.size());
    for (const std::string& path : paths_) {
        states_.push_back(stateOf(path));
    }
}

FileWatch::FileState FileWatch::stateOf(const std::string& path)
{
    // One stat gives all three (std::filesystem would take one per value).
    struct stat status {};
    // A missing path and one that is not a regular file, such as a directory, both give the
    // default state, so they count as the same absence.
    if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) {
        return {};
    }
    FileState state;
    state.exists = true;
    state.modifiedSeconds = status.st_mtim.tv_sec;
    state.modifiedNanoseconds = status.st_mtim.tv_nsec;
    state.size = status.st_size;
    return state;
}

std::vector<std::string> FileWatch::changed()
{
    std::vector<std::string> result;
    for (std::size_t i = 0; i < paths_.size(); ++i) {
        FileState now = stateOf(paths_[i]);
        if (now != states_[i]) {
            // Stored at once, so a change is reported by one look; several changes between two
            // looks count as one.
            states_[i] = now;
            result.push_back(paths_[i]);
        }
    }
    return result;
}

namespace {

// Reads the digits at `at`, moving past them; -1 when there are none.
long digitsAt(const std::string& text, std::size_t& at)
{
    const std::size_t start = at;
    while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])) != 0) {
        ++at;
    }
    // Nine digits at most keep std::stol within the range of a 32-bit long. A longer number is
    // refused, though the position has already moved past it.
    if (at == start || at - start > 9) {
        return -1;
    }
    return std::stol(text.substr(start, at - start));
}

bool skip(const std::string& text, std::size_t& at, const std::string& expected)
{
    // On a mismatch the position stays put, which lets the callers try one form after another.
    if (text.compare(at, expected.size(), expected) != 0) {
        return false;
    }
    at += expected.size();
    return true;
}

void skipSpaces(const std::string& text, std::size_t& at)
{
    while (at < text.size() && text[at] == ' ') {
        ++at;
    }
}

// "file:line[:column]: message" from one log line, or empty when the line
// names no place in one of the known forms.
std::string located(const std::vector<std::string>& sources, const std::string& line)
{
    std::size_t at = 0;
    std::string severity;
    if (skip(line, at, "ERROR: ")) {
        severity = "error: ";
    } else if (skip(line, at, "WARNING: ")) {
        severity = "warning: ";
    }
    if (digitsAt(line, at) < 0) {  // the source string's number: Mesa says 0 for every one
        return {};
    }
    long number = -1;
    long column = -1;
    // "0:12(3): " gives number 12 and column 3. "0:12: " and "0(12) : " give number 12 and leave
    // column at -1, which keeps it out of the result.
    if (skip(line, at, ":")) {
        number = digitsAt(line, at);
        if (skip(line, at, "(")) {
            column = digitsAt(line, at);
            if (!skip(line, at, ")")) {
                return {};
            }
        }
    } else if (skip(line, at, "(")) {
        number = digitsAt(line, at);
        if (!skip(line, at, ")")) {
            return {};
        }
    }
    if (number < 0) {
        return {};
    }
    skipSpaces(line, at);
    if (!skip(line, at, ":")) {
        return {};
    }
    skipSpaces(line, at);
    // The file's number is in the line's (an assembled text's numbering).
    std::string path = sources.front();
    if (sources.size() > 1 && static_cast<std::size_t>(number / linesPerSource) < sources.size()) {
        path = sources[static_cast<std::size_t>(number / linesPerSource)];
        number %= linesPerSource;
    }
    std::string place = path + ":" + std::to_string(number);
    if (column >= 0) {
        place += ":" + std::to_string(column);
    }
    // The severity taken from the front goes back in after the place: "ERROR: 0:12: bad" for
    // a.frag becomes "a.frag:12: error: bad".
    return place + ": " + severity + line.substr(at);
}

}  // namespace

std::vector<std::string> locatedLogLines(const std::string& path, const std::string& log)
{
    return locatedLogLines(std::vector<std::string>{path}, log);
}

std::vector<std::string> locatedLogLines(const std::vector<std::string>& sources, const std::string& log)
{
    // The code below calls sources.front(), which needs at least one entry, so an empty list gets
    // a placeholder name.
    if (sources.empty()) {
        return locatedLogLines(std::string("(no file)"), log);
    }
    std::vector<std::string> lines;
    std::istringstream text(log);
    std::string line;
    while (std::getline(text, line)) {
        // Stripping comes before the empty test, so a line of only spaces, a carriage return or a
        // terminating zero is dropped too.
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\0')) {
            line.pop_back();
        }
        if (line.empty()) {
            continue;
        }
        std::string placed = located(sources, line);
        lines.push_back(placed.empty() ? sources.front() + ": " + line : placed);
    }
    return lines;
}

}  // namespace velmora
