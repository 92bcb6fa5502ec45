// Showing or hiding the console window the program was started from.
#pragma once

namespace velmora {

void showConsoleWindow(bool visible);

}  // namespace velmora
