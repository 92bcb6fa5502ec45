// Scoped flush-to-zero for the long-running feedback effects.
// Reverb and delay tails decay into denormal floats, which are two orders of
// magnitude slower on x86; flushing them is inaudible and keeps the render fast.
// The previous mode is restored so callers (tests, other tools) are unaffected.
#pragma once

#if defined(__SSE__) || defined(__x86_64__)
#include <xmmintrin.h>
#endif

namespace velmora::songgen {

class DenormalGuard {
public:
    DenormalGuard()
    {
#if defined(__SSE__) || defined(__x86_64__)
        saved_ = _mm_getcsr();
        _mm_setcsr(saved_ | 0x8040u);  // FTZ | DAZ
#endif
    }
    ~DenormalGuard()
    {
#if defined(__SSE__) || defined(__x86_64__)
        _mm_setcsr(saved_);
#endif
    }
    DenormalGuard(const DenormalGuard&) = delete;
    DenormalGuard& operator=(const DenormalGuard&) = delete;

private:
    unsigned int saved_ = 0;
};

}  // namespace velmora::songgen
