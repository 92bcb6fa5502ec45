#version 440 core
// Sky, fragment stage, from the big drop on: the nebula alone.
#define SKY_NIGHT_ONLY

#include "sky.glsl"
