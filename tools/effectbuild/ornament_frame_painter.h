#pragma once

#include <vector>
#include <QColor>
#include <QPainterPath>

#include "picture_painter.h"

namespace velmora::effectbuild {

// A golden ornamental frame drawn on stroke by stroke: scrolls in the top corners, a double
// rule along the top with a small medallion, and rules down the sides that fade out above the
// lyric band. After it is drawn a glint runs along it. Settings: colour, light (the gradient's
// bright end), width (px), draw_frames (how long the drawing takes).
class OrnamentFramePainter : public PicturePainter {
public:
    explicit OrnamentFramePainter(const PictureEffectSource& source);
    void paint(QPainter& painter, int frame) const override;
    LyricBandFade lyric_band_fade() const override { return {640, 0}; }

private:
    struct Stroke {
        QPainterPath path;
        double length;
        double start;   // when it starts being drawn, as a fraction of the drawing time
    };
    std::vector<Stroke> strokes_;
    std::vector<QPointF> dots_;
    QColor colour_, light_;
    double width_;
    int draw_frames_, frames_;
};

} // namespace velmora::effectbuild
