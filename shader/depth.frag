#version 440 core
// Shadow pass, fragment stage: depth only; the rasteriser writes it.

void main()
{
}
