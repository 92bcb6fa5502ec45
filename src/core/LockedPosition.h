// A position handed from one thread to another under a tiny spin lock: the lock
// is held only for the copy of three floats, so a reader sees either the old or
// the new position, never a mix of the two.
#pragma once

#include <glm/vec3.hpp>

#include <atomic>

namespace velmora {

struct LockedPosition {
    std::atomic_flag flag = ATOMIC_FLAG_INIT;
    glm::vec3 position{0.0f};

    void store(const glm::vec3& newPosition)
    {
        const glm::vec3 local = newPosition;
        acquire();
        position = local;
        release();
    }

    glm::vec3 load()
    {
        acquire();
        const glm::vec3 local = position;
        release();
        return local;
    }

private:
    void acquire()
    {
        // The other side holds the flag for three float copies: spinning beats sleeping.
        while (flag.test_and_set(std::memory_order_acquire)) {
        }
    }
    void release() { flag.clear(std::memory_order_release); }
};

}  // namespace velmora
