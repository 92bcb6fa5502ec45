#version 440 core
// Lit pass, fragment stage, while the spot lights are off: the same shading
// without the spot lights' code. A software rasteriser runs both sides of a
// branch, so leaving the lights out of the program is what saves their cost.
#define SPOT_LIGHTS_OFF

#include "phong_shading.glsl"
