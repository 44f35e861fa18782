#pragma once

#include "lottie_keyframes.h"
#include "lottie_layers.h"

namespace velmora::databuild {

// The stage: a layer every element moves with unless it follows another, so that the whole
// design can leave the frame together at the movie's end and hand the next template a frame
// its intro takes on from. `exit` {style, frames}: "zoom" (rushes past the viewer), "recede"
// (shrinks into the distance), "drop" (falls away), "rise" (lifts away), "slide" (leaves to the
// left). Returns the stage's layer. Throws std::runtime_error on an unknown style.
int add_stage(Movie& movie, const json& exit);

} // namespace velmora::databuild
