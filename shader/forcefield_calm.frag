#version 440 core
// Force field, fragment stage, for a wall without a ripple: forcefield.frag
// without the rings' code. A software rasteriser runs every instruction a
// shader holds, the rings' loop too, whether a wall was struck or not.

#include "forcefield_wall.glsl"
