// Brick arrival, for the vertex stages of the lit pass and the shadow pass: one
// text for both, so that a falling brick casts the shadow of where it is.
//
// Bricks arrive over the first levels after they appear: each falls from
// above into its cell, growing as it lands, lower layers first with a little
// per-brick jitter. "level" counts 1/450ths of the song since the bricks
// appeared (at "bricksAppear"); "t" (the song position) supplies the fraction
// between two levels so the fall is smooth.

uniform int level;
uniform float t;
uniform float bricksAppear;

const float levelsPerSong = 450.0;
const float dropHeight = 28.0;  // how far above its cell a brick starts

float hash(vec3 p)
{
    return fract(sin(dot(p, vec3(12.9898, 78.233, 37.719))) * 43758.5453);
}

// How far a brick at `centre` has arrived, 0..1.
float brickArrival(vec3 centre)
{
    if (level > 40) {
        return 1.0;  // the last bricks land before level 12
    }
    float smoothLevel = float(level) + fract(max(t - bricksAppear, 0.0) * levelsPerSong);
    float layer = floor(centre.y / 2.5);             // 0 at the bottom, 9 at the top
    float start = layer * 0.7 + hash(centre) * 2.5;  // in levels
    return smoothstep(start, start + 3.0, smoothLevel);
}

// A vertex of the brick model, placed for the brick at `centre` that has
// arrived this far: smaller and higher up while it falls in.
vec3 arrivingBrickVertex(vec3 position, vec3 centre, float arrival)
{
    float fall = 1.0 - arrival;
    return position * mix(0.35, 1.0, arrival) + centre + vec3(0.0, dropHeight * fall * fall, 0.0);
}
