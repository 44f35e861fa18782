#pragma once

#include <vector>
#include <QColor>
#include <QPointF>

#include "picture_painter.h"

namespace velmora::effectbuild {

// Warm light spilling in: soft coloured glows that drift and breathe, and a soft beam.
// Settings: glows [{colour, at [x, y] and to [x, y] (fractions of the frame, where it starts
// and ends), radius [rx, ry] (fractions of the width), alpha, breathe (0 .. 1), period}];
// beam {colour, angle, alpha, at and to, length, width}. Faded out towards the lyric band.
class LightLeakPainter : public PicturePainter {
public:
    explicit LightLeakPainter(const PictureEffectSource& source);
    void paint(QPainter& painter, int frame) const override;
    LyricBandFade lyric_band_fade() const override { return {700, 0}; }

private:
    struct Glow {
        QColor colour;
        QPointF from, to, radius;
        double alpha, breathe, period, angle;
    };
    std::vector<Glow> glows_;
    int frames_;
};

// A low sun crossing the top of the picture: a bright core, a halo, a horizontal streak, rays
// and faint ghosts on the line through the middle. Settings: from, to (fractions of the
// frame), colour, ghost_colours, rays (count), strength.
class LensFlarePainter : public PicturePainter {
public:
    explicit LensFlarePainter(const PictureEffectSource& source);
    void paint(QPainter& painter, int frame) const override;
    LyricBandFade lyric_band_fade() const override { return {760, 0.15}; }

private:
    QPointF from_, to_;
    QColor colour_;
    std::vector<QColor> ghost_colours_;
    std::vector<double> ray_angles_, ray_lengths_;
    double strength_;
    int frames_;
};

// The edges of the picture darkening and lightening gently, stronger at the top and the
// sides than at the bottom. Settings: colour, alpha [low, high], period (frames of one breath),
// inner (fraction of the radius left clear).
class VignettePainter : public PicturePainter {
public:
    explicit VignettePainter(const PictureEffectSource& source);
    void paint(QPainter& painter, int frame) const override;
    LyricBandFade lyric_band_fade() const override { return {640, 0.3}; }

private:
    QColor colour_;
    std::pair<double, double> alpha_;
    double period_, inner_;
};

} // namespace velmora::effectbuild
