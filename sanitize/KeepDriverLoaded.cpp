// Linked into sanitized builds of the programs that open an OpenGL context.
//
// Mesa unloads its driver (swrast_dri.so, with LLVM's JIT behind it) when the
// display is closed, before the leak check at exit runs. The driver's own
// allocations that it never frees then show up in leak reports with frames in
// an "unknown module", which no suppression can name. Holding one more
// reference to the driver from the start keeps it mapped to the end, so those
// reports name it and the driver-only suppressions in lsan.supp apply.
#include <dlfcn.h>
#include <glob.h>

#include <cstddef>

namespace {

struct KeepDriverLoaded {
    KeepDriverLoaded()
    {
        glob_t found{};
        if (glob("/usr/lib/*/dri/swrast_dri.so", 0, nullptr, &found) == 0) {
            for (std::size_t i = 0; i < found.gl_pathc; ++i) {
                dlopen(found.gl_pathv[i], RTLD_NOW | RTLD_LOCAL);  // deliberately never closed
            }
        }
        globfree(&found);
    }
};

const KeepDriverLoaded keepDriverLoaded;

}  // namespace
