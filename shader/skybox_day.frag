#version 440 core
// Sky, fragment stage, before nightFalls: the blue day sky alone.
#define SKY_DAY_ONLY

#include "sky.glsl"
