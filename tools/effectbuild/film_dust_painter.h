#pragma once

#include <QColor>

#include "picture_painter.h"

namespace velmora::effectbuild {

// Old film: a few specks of dust and a hair that change every frame, a thin scratch that
// wanders, and corners darkened as an old print's are, flickering a little. Sparse by design,
// not a noise over the whole picture. Settings: specks [count per frame], hair_chance
// (0 .. 1), scratch_alpha, burn [alpha range of the corners], dark, light and burn_colour.
class FilmDustPainter : public PicturePainter {
public:
    explicit FilmDustPainter(const PictureEffectSource& source);
    void paint(QPainter& painter, int frame) const override;
    LyricBandFade lyric_band_fade() const override { return {820, 0.2}; }

private:
    std::uint64_t seed_;
    std::pair<double, double> specks_;
    double hair_chance_, scratch_alpha_;
    std::pair<double, double> burn_;
    QColor dark_, light_, burn_colour_;
};

} // namespace velmora::effectbuild
