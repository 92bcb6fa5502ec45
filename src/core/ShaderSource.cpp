/*
 * Works on shader text as plain strings, keeping no state between calls. withDefines builds a
 * variant by putting define lines in and resetting the line count after them; assembledSources
 * goes the other way, from a finished text back to the files it came from.
 */
#include "core/ShaderSource.h"

#include <cctype>
#include <sstream>

namespace velmora {

namespace {

constexpr const char* tableHeading = "// Assembled from (source number, file):";

}  // namespace

std::string withDefines(const std::string& source, const std::vector<std::string>& defines)
{
    if (defines.empty()) {
        return source;
    }
    std::string lines;
    for (const std::string& name : defines) {
        lines += "#define " + name + "\n";
    }
    const bool versioned = source.compare(0, 8, "#version") == 0;
    const std::size_t end = source.find('\n');
    if (!versioned || end == std::string::npos) {
        return lines + "#line 1\n" + source;
    }
    return source.substr(0, end + 1) + lines + "#line 2\n" + source.substr(end + 1);
}

std::vector<std::string> assembledSources(const std::string& text, const std::string& stagedPath)
{
    std::vector<std::string> sources{stagedPath};
    const std::size_t heading = text.rfind(tableHeading);
    if (heading == std::string::npos) {
        return sources;
    }
    std::istringstream table(text.substr(heading));
    std::string line;
    std::getline(table, line);  // the heading
    while (std::getline(table, line)) {
        // "// N file"
        std::size_t at = 0;
        if (line.compare(0, 3, "// ") != 0) {
            break;
        }
        at = 3;
        const std::size_t digits = at;
        while (at < line.size() && std::isdigit(static_cast<unsigned char>(line[at])) != 0) {
            ++at;
        }
        // At most four digits, so stoul cannot overflow and the resize below stays within 10000
        // entries.
        if (at == digits || at - digits > 4 || at >= line.size() || line[at] != ' ' || at + 1 == line.size()) {
            break;
        }
        const auto number = static_cast<std::size_t>(std::stoul(line.substr(digits, at - digits)));
        // Numbers the table skips keep stagedPath.
        if (number >= sources.size()) {
            sources.resize(number + 1, stagedPath);
        }
        sources[number] = line.substr(at + 1);
    }
    return sources;
}

}  // namespace velmora
