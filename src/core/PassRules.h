// When each pass of the frame runs, and which program it runs, decided from
// the frame's inputs alone (no GL): the frame's table asks these, and a test
// can ask them over the whole song.
#pragma once

#include "core/FrameInputs.h"

namespace velmora {

// Most passes run on every frame.
bool runsAlways(const FrameInputs& frame);

// The light shafts' march, their blur and their sum with the scene run only
// while the sun lights the air (about half the show); at night the last
// composition reads the resolved scene.
bool lightShaftsRun(const FrameInputs& frame);

// The last composition runs its program with the credits' code from the
// moment the credits begin to come up (compared as the shader compares them,
// in floats), and the one without it before.
bool creditsShowing(double songPosition);

}  // namespace velmora
