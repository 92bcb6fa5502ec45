#version 440 core
// Lit pass, fragment stage, for meshes without textures while the spot
// lights are off.
#define SPOT_LIGHTS_OFF
#define UNTEXTURED

#include "phong_shading.glsl"
