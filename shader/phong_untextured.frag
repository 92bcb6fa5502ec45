#version 440 core
// Lit pass, fragment stage, for meshes without textures: the material's
// colour instead of its texture maps.
#define UNTEXTURED

#include "phong_shading.glsl"
