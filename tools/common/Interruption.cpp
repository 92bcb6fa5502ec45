/*
 * Turns termination signals into a flag that long loops poll, so a run ends by an exception that
 * unwinds the stack, not inside the handler.
 */
#include "common/Interruption.h"

#include <csignal>

namespace velmora::tools {
namespace {

// A handler may portably write this type.
volatile std::sig_atomic_t requested = 0;

void onSignal(int)
{
    requested = 1;
}

}  // namespace

void installInterruptHandlers()
{
    struct sigaction action {};
    action.sa_handler = onSignal;
    action.sa_flags = SA_RESTART;  // the flag is enough: nothing else is cut short
    sigemptyset(&action.sa_mask);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) {
        sigaction(signal, &action, nullptr);
    }
}

bool interruptRequested()
{
    return requested != 0;
}

void stopIfInterrupted()
{
    if (interruptRequested()) {
        throw Interrupted();
    }
}

}  // namespace velmora::tools
