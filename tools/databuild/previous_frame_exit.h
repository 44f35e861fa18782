#pragma once

#include "lottie_layers.h"

namespace velmora::databuild {

// Adds the previous template's last frame (../../pic/picture_0.jpg, full frame) and lets it
// leave: "fade" (fades while receding), "slide" (slides away left), "lift" (lifts away upwards),
// "iris" / "heart" (closes into a shrinking circle or heart), "blinds" (vertical strips close),
// "wipe" (closes towards the left), "zoom" (grows past the viewer), "flip" (turns away like a
// card), "doors" (opens in the middle, each half turning on its edge), "toss" (tossed aside
// like a print), "tiles" (breaks into tiles that shrink away), "page" (turned like a page).
// `frames` is how long it takes; a style name that is unknown throws std::runtime_error.
void add_previous_frame_exit(Movie& movie, const std::string& style, double frames);

} // namespace velmora::databuild
