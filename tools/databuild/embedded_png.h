#pragma once

#include <QImage>
#include <string>

#include "lottie_layers.h"

namespace velmora::databuild {

// Adds `picture` to `movie` as an image asset the movie carries itself, a PNG compressed
// hardest, for the next layer added; returns the asset's id, `name` and that layer's index.
// Throws std::runtime_error when it cannot be encoded.
std::string add_embedded_png(Movie& movie, const std::string& name, const QImage& picture);

} // namespace velmora::databuild
