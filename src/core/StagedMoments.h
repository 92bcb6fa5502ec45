// The song's staged moments, as fractions of the song: where the show changes.
// The timeline, the frame's visibility gates, the camera's fade windows, the
// shaders (as uniforms), the song generator and the tests all read them here.
#pragma once

namespace velmora::moments {

// The picture comes up out of gray over the song's first bars.
inline constexpr double fadeInEnds = 0.02;
// The bricks fall into the arena.
inline constexpr double bricksAppear = 0.11;
// The ball and the paddle appear, and the game starts.
inline constexpr double ballAppears = 0.135;
// The picture fades to gray into the first drop...
inline constexpr double firstDropFade = 0.277;
// ...the first drop: the spot lights come on, a fountain burst, a cut.
inline constexpr double firstDrop = 0.297;
// A fountain burst in the middle of the first drop.
inline constexpr double firstAccent = 0.375;
// The breakdown: the spot lights go out.
inline constexpr double breakdown = 0.44;
// The sky starts turning from day to the nebula...
inline constexpr double nightFalls = 0.70;
// ...the riser: the picture fades to gray...
inline constexpr double riser = 0.725;
// ...and the nebula has taken over by the big drop: the spot lights come on
// and blink, a fountain burst, a cut.
inline constexpr double bigDrop = 0.745;
// An accent in the big drop: one more fountain burst.
inline constexpr double secondAccent = 0.825;
// The song and the picture fade out to the end.
inline constexpr double fadeOut = 0.95;
// The credits come up over the picture, fully there at creditsFull.
inline constexpr double creditsFrom = 0.955;
inline constexpr double creditsFull = 0.975;
// The blinking ends and the spot lights go out.
inline constexpr double finale = 0.97;

}  // namespace velmora::moments
