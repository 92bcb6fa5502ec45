// The off-line tools' stop request: Ctrl-C (SIGINT), SIGTERM, a hang-up
// (SIGHUP: the terminal closed) and a broken pipe (SIGPIPE: whoever read the
// tool's output went away) all only raise a flag. The tool's loop checks it
// between frames and unwinds, so the partly written file is removed by its
// owner and the tool ends with its failure exit.
#pragma once

#include <stdexcept>

namespace velmora::tools {

// The signal handlers; call once at start-up.
void installInterruptHandlers();

// Whether one of the signals arrived.
bool interruptRequested();

class Interrupted : public std::runtime_error {
public:
    Interrupted() : std::runtime_error("interrupted") {}
};

// Throws Interrupted when a signal arrived.
void stopIfInterrupted();

}  // namespace velmora::tools
