#pragma once

#include "movie_elements.h"

namespace velmora::databuild {

// A darkening towards the frame's edges: clear over the middle, `alpha` (0..1) of near black at
// the corners, faded by the element's "opacity" keys.
//
// Where the movie may carry pictures (ElementContext::embeds_pictures) it is drawn here once, as
// an embedded picture of the frame's size the player lays over the scene with a plain blend; as
// a gradient rlottie shaded it again on every frame the scene under it moved. Elsewhere it is a
// gradient shape.
// Returns its layer.
int add_vignette(ElementContext& context, const json& element);

} // namespace velmora::databuild
