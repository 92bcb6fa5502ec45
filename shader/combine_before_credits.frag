#version 440 core
// Composition, mode 2, before the credits: combine.frag without the credits'
// code. A software rasteriser runs every instruction a shader holds, the
// credits' texture read too, for every pixel of every frame.

#include "compose.glsl"
