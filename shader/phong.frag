#version 440 core
// Lit pass, fragment stage: Blinn-Phong shading from the sun and four coloured
// spot lights into a high-dynamic-range target, with the sun's shadow filtered
// over a 3 x 3 neighbourhood (percentage-closer filtering).
//
// Acne and peter-panning: the lookup point is pushed out along the surface
// normal by about one shadow texel (normal-offset shadows), and the remaining
// depth bias is tiny and grows with the slope to the light. The light's depth
// range is 10000 units, so one world unit is only 1e-4 of depth.

#include "phong_shading.glsl"
