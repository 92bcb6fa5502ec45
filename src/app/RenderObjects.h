// Process-wide objects that belong to the render thread alone: the window and
// the sound engine with the playing song. They are created by the render
// initialisation and live until the process ends.
#pragma once

#include "app/SoundEngine.h"

#include <memory>

struct GLFWwindow;

namespace velmora {

extern GLFWwindow* window;
extern std::unique_ptr<SoundEngine> soundEngine;
extern Sound* music;  // owned by soundEngine

inline constexpr const char* songPath = "../assets/Gumdrop-Ravik.mp3";

}  // namespace velmora
