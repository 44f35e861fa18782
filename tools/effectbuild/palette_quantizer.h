#pragma once

#include <cstdint>
#include <vector>
#include <QImage>

namespace velmora::effectbuild {

// A picture reduced to at most 256 colours: entry 0 is fully transparent, the others are
// premultiplied ARGB colours; `indexes` holds one entry number per pixel, row by row.
struct PalettePicture {
    std::vector<QRgb> palette;
    std::vector<std::uint8_t> indexes;
    int width = 0, height = 0;
};

// Reduces a premultiplied ARGB picture to a palette by median cut. A picture of 255 colours or
// fewer keeps them exactly. Without `dither` every colour becomes the mean of its box, which
// keeps flat shapes flat and small; with it, a fixed 4 x 4 pattern spreads each colour over
// its nearest entries, so broad soft gradients show no steps. The result depends only on the
// picture, never on the order of any hash table.
PalettePicture quantize_to_palette(const QImage& image, bool dither = false);

} // namespace velmora::effectbuild
