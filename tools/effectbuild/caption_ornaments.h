#pragma once

#include <string>
#include <vector>
#include <QColor>
#include <QRectF>

#include "caption_pieces.h"

namespace velmora::effectbuild {

// What an ornament is placed around: the title's ink and size, the sub-line's ink (empty when
// there is none), the colours it may use and how its pieces are dressed.
struct OrnamentFrame {
    QRectF title;
    QRectF sub;
    double size = 0;               // the title's font size, production pixels
    std::vector<QColor> accents;   // at least one
    PieceLook look;                // outline and shadow for the ornament's pieces
    std::uint64_t seed = 0;
};

// The pieces of ornament `kind` ("hearts", "stars", "sparkles", "leaves", "maple", "snow",
// "petals", "rule", "banner", "dots", "lanterns", "cap", "balloons", "sun", "flags"), or none
// for an empty kind. Throws std::runtime_error for an unknown kind.
std::vector<CaptionPiece> ornament_pieces(const std::string& kind, const OrnamentFrame& frame);

} // namespace velmora::effectbuild
