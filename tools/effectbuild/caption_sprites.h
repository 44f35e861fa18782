#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>

#include "caption_pieces.h"

namespace velmora::effectbuild {

// A caption piece drawn once, dressed, to be laid many times: `back` holds its shadow and
// glow, `body` its halo, outline and fill. Both images have their top left at `origin` in
// caption coordinates.
struct PieceSprites {
    QImage back, body;
    QPoint origin;
    QRect rect() const { return {origin, body.size()}; }
};

PieceSprites draw_piece(const CaptionPiece& piece);

} // namespace velmora::effectbuild
