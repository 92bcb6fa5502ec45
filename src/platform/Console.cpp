#include "platform/Console.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace velmora {

void showConsoleWindow([[maybe_unused]] bool visible)
{
#ifdef _WIN32
    ShowWindow(GetConsoleWindow(), visible ? SW_SHOW : SW_HIDE);
#else
    // Elsewhere a console program has no window of its own to show or hide (the
    // terminal belongs to another process), so the setting does nothing here.
    // Messages go to standard output either way.
#endif
}

}  // namespace velmora
