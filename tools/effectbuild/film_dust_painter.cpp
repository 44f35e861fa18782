/*
 * Paints a film-dust overlay onto one frame: an optional darkened edge, specks, sometimes a hair,
 * and one or two scratches. The settings are read from the source's params once, in the
 * constructor. paint draws all its random choices from a generator made from the seed and frame
 * number alone, while the scratches follow the frame number directly.
 */
#include "film_dust_painter.h"

#include <cmath>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include "frame_rng.h"

namespace velmora::effectbuild {

FilmDustPainter::FilmDustPainter(const PictureEffectSource& source) : seed_(source.seed) {
    const SourceValues v(source.params, "params");
    specks_ = v.range("specks");
    hair_chance_ = v.number("hair_chance", 0.3);
    scratch_alpha_ = v.number("scratch_alpha", 0.15);
    burn_ = v.range("burn", {0, 0});
    dark_ = v.colour("dark");
    light_ = v.colour("light");
    // burn_colour defaults to dark_, so dark has to be read first.
    burn_colour_ = v.colour("burn_colour", dark_);
}

void FilmDustPainter::paint(QPainter& painter, int frame) const {
    FrameRng rng = FrameRng::for_item(seed_, std::uint64_t(frame));
    const auto colour = [&](bool light, double alpha) {
        QColor c = light ? light_ : dark_;
        c.setAlphaF(float(alpha));
        return c;
    };
    // The default burn of {0, 0} leaves the edge untouched.
    if (burn_.second > 0) {
        QColor edge = burn_colour_;
        edge.setAlphaF(float(rng.range(burn_.first, burn_.second)));
        QColor clear = edge;
        clear.setAlpha(0);
        // Clear out to 0.62 of the radius, then fading to the edge colour; with a width of 1920
        // the radius is 1190.4 and the darkening starts about 738 pixels from the centre.
        QRadialGradient corners(QPointF(kFrameWidth / 2.0, kFrameHeight / 2.0), kFrameWidth * 0.62);
        corners.setColorAt(0.62, clear);
        corners.setColorAt(1, edge);
        painter.fillRect(QRect(0, 0, kFrameWidth, kFrameHeight), corners);
    }
    painter.setPen(Qt::NoPen);
    // The + 1 lets the count, truncated to int, reach the upper end of the range.
    const int specks = int(rng.range(specks_.first, specks_.second + 1));
    for (int i = 0; i < specks; ++i) {
        // Specks stay in the top 82% of the frame.
        const QPointF at(rng.range(0, kFrameWidth), rng.range(0, kFrameHeight * 0.82));
        const double r = rng.range(1.2, 4.5);
        // About three specks in ten use the light colour.
        painter.setBrush(colour(rng.uniform() < 0.3, rng.range(0.35, 0.75)));
        painter.drawEllipse(at, r * rng.range(0.6, 1.4), r * rng.range(0.6, 1.4));
    }
    if (rng.uniform() < hair_chance_) {
        const QPointF a(rng.range(100, kFrameWidth - 100), rng.range(60, kFrameHeight * 0.7));
        QPainterPath hair;
        hair.moveTo(a);
        hair.cubicTo(a + QPointF(rng.range(-60, 60), rng.range(-60, 60)), a + QPointF(rng.range(-90, 90), rng.range(-90, 90)),
                     a + QPointF(rng.range(-120, 120), rng.range(-120, 120)));
        painter.setPen(QPen(colour(false, rng.range(0.3, 0.55)), rng.range(1.2, 2.2)));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(hair);
    }
    // The scratch wanders slowly and flickers; it is the same scratch from frame to frame.
    const double x = kFrameWidth * (0.3 + 0.08 * std::sin(frame / 23.0)) + 6 * std::sin(frame * 1.7);
    const double flicker = 0.6 + 0.4 * std::sin(frame * 2.3);
    painter.setPen(QPen(colour(true, scratch_alpha_ * flicker), 1.6));
    painter.drawLine(QPointF(x, 0), QPointF(x + 4, kFrameHeight * 0.8));
    // The second, darker scratch shows for 14 frames in every 40.
    if (frame % 40 < 14) {
        const double x2 = kFrameWidth * 0.74 + 3 * std::sin(frame * 0.9);
        painter.setPen(QPen(colour(false, scratch_alpha_ * 1.4 * flicker), 1.2));
        painter.drawLine(QPointF(x2, 0), QPointF(x2 - 3, kFrameHeight * 0.8));
    }
}

} // namespace velmora::effectbuild
