#pragma once

#include <vector>
#include <QColor>
#include <QPainterPath>
#include <QPointF>

namespace velmora::effectbuild {

// How the outline of one piece of a caption is dressed, in production pixels: a fill running
// from `fill_top` to `fill_bottom` between rows `fill_from_y` and `fill_to_y` of the caption,
// an outline, a wider halo round it, a soft shadow and a coloured glow behind.
struct PieceLook {
    QColor fill_top, fill_bottom;
    double fill_from_y = 0, fill_to_y = 1;
    QColor outline;
    double outline_width = 0;
    QColor halo;
    double halo_width = 0;
    QColor shadow;
    QPointF shadow_offset;
    double shadow_blur = 0;
    QColor glow;
    double glow_blur = 0;
    double gloss = 0;        // 0 .. 1: a light sheen over the upper half
};

enum class PieceRole { Banner, Glyph, Sub, Ornament };
// What a piece does while the caption holds still.
enum class Idle { None, Pulse, Twinkle, Sway, Spin };
// How a piece enters on its own, besides the caption's motion.
enum class Entrance { Motion, Pop, Grow };

// One separately moving part of a caption: a letter of the title, the line under it, an
// ornament or the banner behind, in caption coordinates (production pixels).
struct CaptionPiece {
    PieceRole role = PieceRole::Glyph;
    int index = 0;           // letters: position in the title; ornaments: their number
    QPainterPath path;
    PieceLook look;
    QPointF pivot;           // where it scales and turns about
    Idle idle = Idle::None;
    Entrance entrance = Entrance::Motion;
    double phase = 0;        // where in its idle cycle it starts
};

} // namespace velmora::effectbuild
