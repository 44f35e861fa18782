#pragma once

#include "movie_elements.h"

namespace velmora::databuild {

// Small shapes drifting across the frame, each on its own path, from the description:
//   shape    "dot", "snow", "ring", "confetti", "heart", "star", "petal", "leaf", "drop"
//   count, seed      how many, and the seed that places them (the same on every build)
//   area [x, y, w, h]  where they are at frame 0 (relative to what they follow, if anything)
//   drift [dx, dy]   how far each travels over the movie (each a little more or less)
//   sway             how far each swings to the side and back as it travels
//   size [min, max], colours [...], alpha [min, max] (percent), spin (degrees over the movie)
//   twinkle          whether each one brightens and dims
//   enter            the frame by which they have faded in
// Returns their layer. Throws std::runtime_error on a bad description.
int add_particles(ElementContext& context, const json& element);

} // namespace velmora::databuild
