// The run stage: bin/ holds the programs, with assets/ and shader/ beside it.
// Every file the programs read is named from bin/ ("../assets/...",
// "../shader/..."), so each program starts by making its own bin/ folder the
// working folder, whatever folder it was started from. Paths the user gives
// on the command line are made absolute before that.
#pragma once

#include <filesystem>

namespace velmora {

// The folder holding the running executable; empty when it cannot be read.
std::filesystem::path executableFolder();

// Changes the working folder to executableFolder(). Returns false, changing
// nothing, when that folder cannot be found or entered.
bool enterStageFolder();

}  // namespace velmora
