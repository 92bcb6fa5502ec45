// A shader's text on its way to the driver, without GL: the variant's
// defines added under its #version line, and the files an assembled text was
// made from, so a driver's message names the file and line the author edits.
#pragma once

#include <string>
#include <vector>

namespace velmora {

// `source` with one "#define NAME" line for each of `defines` after its
// #version line (at the top when it has none), and a #line directive after
// them, so the driver's line numbers stay those of the file. No defines: the
// text as it is.
std::string withDefines(const std::string& source, const std::vector<std::string>& defines);

// In an assembled text, the line L of source number n is numbered
// n * 100000 + L (the source's own lines keep their numbers).
inline constexpr long linesPerSource = 100000;

// The files an assembled shader was made from, by the source numbers of its
// #line directives: the staging writes them at the text's end, after the line
// "// Assembled from (source number, file):", one "// N file" line each, the
// file relative to the project's root. Number 0 is the text's own file;
// `stagedPath` stands for it (and for every number) when the text has no such
// table (a file written by hand into a stage).
std::vector<std::string> assembledSources(const std::string& text, const std::string& stagedPath);

}  // namespace velmora
