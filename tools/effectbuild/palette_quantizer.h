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

// Reduces a premultiplied ARGB picture to a palette by median cut (no dithering, which
// would only add noise that compresses badly). A picture of 255 colours or fewer keeps them
// exactly. The result depends only on the picture, never on the order of any hash table.
PalettePicture quantize_to_palette(const QImage& image);

} // namespace velmora::effectbuild
