#pragma once

#include <QImage>
#include <QSize>
#include <functional>

#include "colour.h"

namespace velmora::databuild {

// A picture of `size` in `colour` throughout, each pixel as opaque as `alpha_at` (0..1) says
// at its centre, given in picture pixels: the soft lights and shades movies carry as pictures.
QImage shaded_picture(QSize size, const Colour& colour, const std::function<double(double x, double y)>& alpha_at);

} // namespace velmora::databuild
