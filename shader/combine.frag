#version 440 core
// Composition, mode 2, from the moment the credits begin to come up (mode 1 has
// a program of its own, combine_shafts.frag; before the credits, mode 2 runs
// combine_before_credits.frag, the same without the credits' code).
#define WITH_CREDITS

#include "compose.glsl"
