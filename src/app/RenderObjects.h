// Process-wide objects that belong to the render thread alone: the sound engine
// with the playing song, and the passes, models and targets of the frame. They
// are created by the render initialisation, in its order, and live until the
// process ends.
#pragma once

#include "app/SoundEngine.h"

#include <memory>
#include <vector>

namespace velmora {

class Bloom;
class Compositor;
class ForceField;
class LightingPass;
class ParticleSystem;
class Skybox;
class VoidSphere;
class VolumetricLight;
class RenderTarget;
class SceneModels;
class ShadowMap;

extern std::unique_ptr<SoundEngine> soundEngine;
extern Sound* music;  // owned by soundEngine

extern std::unique_ptr<Skybox> skybox;
extern std::unique_ptr<VoidSphere> voidSphere;
extern std::unique_ptr<ForceField> forceField;
extern std::unique_ptr<Compositor> compositor;
extern std::unique_ptr<Bloom> bloom;
extern std::unique_ptr<VolumetricLight> volumetricLight;
extern std::unique_ptr<LightingPass> lightingPass;
extern std::unique_ptr<ShadowMap> shadowMap;
extern std::unique_ptr<SceneModels> sceneModels;
extern std::unique_ptr<RenderTarget> sceneTarget;      // the resolved lit scene
extern std::unique_ptr<RenderTarget> compositeTarget;  // the scene with light shafts
extern std::vector<std::unique_ptr<ParticleSystem>> particleSystems;

inline constexpr const char* songPath = "../assets/Gumdrop-Ravik.mp3";

}  // namespace velmora
