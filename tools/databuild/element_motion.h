#pragma once

#include <optional>
#include <vector>

#include "lottie_layers.h"
#include "movie_elements.h"

namespace velmora::databuild {

// What the element builders share: reading an element's motion from its description.

// The keys of `key`, or one held `fallback`; a scalar key of a two-item fallback (a scale)
// applies to both items.
std::vector<Keyframe> keys_or(const json& e, const char* key, std::vector<double> fallback);

// The element's own motion: position, scale, rotation and (where given) skew.
LayerTransform motion_of(const json& e);

std::vector<Keyframe> opacity_of(const json& e);

// The size of picture `id` as the template lists it. Throws std::runtime_error when it does not.
std::pair<int, int> picture_size(const ElementContext& c, const std::string& id);

} // namespace velmora::databuild
