#pragma once

#include <QImage>

namespace velmora::effectbuild {

// Blurs a premultiplied ARGB picture in place, about like a Gaussian of `radius` pixels
// (three box passes each way). Pixels beyond the edges count as transparent.
void box_blur(QImage& image, double radius);

} // namespace velmora::effectbuild
