#pragma once

#include "lottie_keyframes.h"

namespace velmora::databuild {

// A flat card turning in depth, as three nested transforms a Lottie player can draw: a layer
// rotated by `outer_rotation`, holding one scaled by `scale` (x and y percent), holding one
// rotated by `inner_rotation`. Together they map the card as a turn of `degrees` would, with
// the card's far edge slanted back by `perspective` (a fraction of the turn) so the turn reads
// as depth: rlottie has no 3D layers and ignores skew, and any slant is a rotation, a
// stretch and a rotation.
struct TurnTransforms {
    std::vector<Keyframe> outer_rotation, scale, inner_rotation;
};

enum class TurnAxis {
    Vertical,   // the card's width narrows: a door, a page, a card flipped sideways
    Horizontal, // the card's height narrows: a card tipped forwards or back
};

// The transforms of a turn whose angle (degrees, 0 facing the viewer, below 90 in size) follows
// `degrees`, sampled every two frames between its first and last key and held outside them.
// Throws std::runtime_error when a key reaches 90 degrees or more.
TurnTransforms turn_transforms(const std::vector<Keyframe>& degrees, TurnAxis axis, double perspective);

} // namespace velmora::databuild
