#pragma once

#include "movie_elements.h"

namespace velmora::databuild {

// A soft radial light: a disc of `size` pixels in `colour`, `alpha` (0..1) at its middle, a
// third of that at 0.45 of its radius and nothing at its rim, moved and faded by the element's
// own keys.
//
// Where the movie may carry pictures (ElementContext::embeds_pictures) the light is drawn here
// once, as an embedded picture the player lays as it lays a photo, with a plain blend. As a
// gradient, rlottie shades each of its pixels on every frame it moves or fades, several
// milliseconds a frame for a glow of 1000 pixels, and a glow that drifts made the whole scene
// render again on every frame. Elsewhere it is a gradient shape.
// Returns its layer. Throws std::runtime_error on a bad description.
int add_glow(ElementContext& context, const json& element);

} // namespace velmora::databuild
