#version 440 core
// Force field, fragment stage, for a wall the ball struck within the last
// second: the shield with its rings (forcefield_calm.frag draws the others).
#define WITH_RIPPLES

#include "forcefield_wall.glsl"
