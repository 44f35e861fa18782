#pragma once

#include "movie_elements.h"

namespace velmora::databuild {

// A band of light that sweeps once across an area, as a glint crosses glass or a print:
//   size [w, h]      the area it crosses, about the element's position (or about what it follows)
//   outline          the area's shape ("rect" by default, or a named outline)
//   sweep [from, to] the frames of the crossing; the layer shows only then
//   angle, band      the band's slant (degrees from upright) and width; colour, alpha (0..1)
// Returns its layer. Throws std::runtime_error on a bad description.
int add_light(ElementContext& context, const json& element);

} // namespace velmora::databuild
