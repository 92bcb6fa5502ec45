// The frame's perspective: 45 degrees vertical field of view, near plane 0.1,
// far plane 2000, right-handed with clip depth -1 to 1.
#pragma once

#include <glm/gtc/matrix_transform.hpp>
#include <glm/mat4x4.hpp>

namespace velmora {

inline glm::mat4 sceneProjection(float aspect)
{
    return glm::perspective(glm::radians(45.0f), aspect, 0.1f, 2000.0f);
}

// Width over height of the window, read every frame. A framebuffer of height
// 0 (a minimised window) has no aspect ratio: the last valid one is kept.
class AspectRatio {
public:
    float update(int width, int height)
    {
        if (width > 0 && height > 0) {
            last_ = static_cast<float>(width) / static_cast<float>(height);
        }
        return last_;
    }

private:
    float last_ = 1024.0f / 768.0f;
};

}  // namespace velmora
