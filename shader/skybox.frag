#version 440 core
// Sky, fragment stage: the blue day sky gives way to the nebula as the song
// breaks down into its second half, from nightFalls to the big drop.

#include "sky.glsl"
