#pragma once

#include <QByteArray>
#include <QImage>

namespace velmora::effectbuild {

// How a frame's colours are stored: a palette of up to 256 colours with alpha (a fifth of the
// size of RGBA for captions and most effects, exact when a frame has few colours, and several
// times quicker to decode), the same dithered for broad soft light whose gradients a plain
// palette would band, or 8-bit RGBA.
enum class PngColours { Palette, DitheredPalette, TrueColour };

// `image` (premultiplied ARGB) as a PNG with alpha and no ancillary chunks or time stamp, so
// the same picture always gives the same bytes. Fully transparent pixels are stored as zero,
// which is what keeps sparse effect frames small. Throws std::runtime_error when libpng fails.
QByteArray encode_png(const QImage& image, PngColours colours);

} // namespace velmora::effectbuild
