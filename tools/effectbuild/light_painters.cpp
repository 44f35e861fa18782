/*
 * Paints three light effects onto picture frames: drifting coloured glows, a lens flare whose sun
 * moves across the picture, and a vignette that breathes. Each constructor reads its settings once
 * from the source's params, turning [x, y] fractions into points. Each paint call then works only
 * from the frame number and the stored settings, so frames can be painted in any order. All three
 * effects build their light from soft_ellipse, a radial gradient squeezed into a rotated ellipse,
 * and the moving ones use ease_in_out. LensFlarePainter draws its ray angles and lengths once,
 * from the source seed, so every frame shows the same rays.
 */
#include "light_painters.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

#include "frame_rng.h"
#include "shape_paths.h"

namespace velmora::effectbuild {
namespace {

constexpr double kPi = std::numbers::pi;

// Alpha is clamped into 0 .. 1, so callers can pass products such as alpha * breath that go past
// either end.
QColor with_alpha(QColor c, double alpha) {
    c.setAlphaF(float(std::clamp(alpha, 0.0, 1.0)));
    return c;
}

// Reads the point without checking its shape; checked_point calls it only after the array has been
// verified.
QPointF point_of(const SourceValues& v, const std::string& key) {
    const auto [x, y] = std::pair<double, double>{v.object().at(key).at(0).get<double>(), v.object().at(key).at(1).get<double>()};
    return {x, y};
}

QPointF checked_point(const SourceValues& v, const std::string& key) {
    // A missing key becomes a null value, which fails the array test, so a missing point and a
    // malformed one give the same error.
    const json& p = v.object().contains(key) ? v.object().at(key) : json();
    if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number())
        throw std::runtime_error("\"" + key + "\" is not a point [x, y]");
    return point_of(v, key);
}

// Fractions of the frame become pixels; (0.5, 0.25) is half the width across and a quarter of the
// height down.
QPointF on_frame(QPointF fraction) { return {fraction.x() * kFrameWidth, fraction.y() * kFrameHeight}; }

// Quadratic ease, slow at both ends: t = 0.25 gives 0.125, t = 0.5 gives 0.5, and t = 0.75 gives
// 0.875.
double ease_in_out(double t) {
    t = std::clamp(t, 0.0, 1.0);
    return t < 0.5 ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
}

// A soft elliptical glow: the middle at `alpha`, nothing at the rim.
void soft_ellipse(QPainter& p, QPointF centre, QPointF radius, double angle, const QColor& colour, double alpha) {
    // Saving and restoring keeps the transform, pen and brush from leaking into the next drawing.
    // Rotating before scaling turns the ellipse's axes by `angle` degrees, and scaling by the
    // radii turns the unit gradient and unit circle into an ellipse of that size.
    p.save();
    p.translate(centre);
    p.rotate(angle);
    p.scale(radius.x(), radius.y());
    QRadialGradient g(QPointF(0, 0), 1);
    g.setColorAt(0, with_alpha(colour, alpha));
    g.setColorAt(0.3, with_alpha(colour, alpha * 0.62));
    g.setColorAt(0.65, with_alpha(colour, alpha * 0.2));
    g.setColorAt(1, with_alpha(colour, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(QPointF(0, 0), 1.0, 1.0);
    p.restore();
}

} // namespace

// A glow without "to" stays at "at". The defaults are breathe 0 (a steady glow), period 100 and
// angle 0.
LightLeakPainter::LightLeakPainter(const PictureEffectSource& source) : frames_(source.frames) {
    const SourceValues v(source.params, "params");
    const json& glows = v.object().at("glows");
    for (std::size_t i = 0; i < glows.size(); ++i) {
        const SourceValues g(glows[i], "params.glows[" + std::to_string(i) + "]");
        const QPointF from = checked_point(g, "at");
        glows_.push_back({g.colour("colour"), from, g.has("to") ? checked_point(g, "to") : from, checked_point(g, "radius"),
                          g.number("alpha"), g.number("breathe", 0), g.number("period", 100), g.number("angle", 0)});
    }
}

void LightLeakPainter::paint(QPainter& painter, int frame) const {
    // t runs from 0 on the first frame to 1 on the last; with 100 frames, frame 99 gives 1. The
    // max keeps a one-frame effect from dividing by zero.
    const double t = double(frame) / std::max(1, frames_ - 1);
    for (const Glow& g : glows_) {
        const QPointF at = g.from + (g.to - g.from) * ease_in_out(t);
        // Offsetting the phase by the glow's x keeps glows in different places from pulsing
        // together. With breathe 0.3, alpha swings between 0.7 and 1.3 times its setting.
        const double breath = 1 + g.breathe * std::sin(2 * kPi * frame / g.period + at.x() * 7);
        // Both radii are multiplied by the frame width, so ry is also a fraction of the width, not
        // of the height.
        soft_ellipse(painter, on_frame(at), g.radius * kFrameWidth, g.angle, g.colour, g.alpha * breath);
    }
}

LensFlarePainter::LensFlarePainter(const PictureEffectSource& source) : frames_(source.frames) {
    const SourceValues v(source.params, "params");
    from_ = checked_point(v, "from");
    to_ = checked_point(v, "to");
    colour_ = v.colour("colour");
    ghost_colours_ = v.colours("ghost_colours");
    strength_ = v.number("strength", 1);
    const int rays = v.integer("rays", 0, 40, 12);
    // Seeding from source.seed gives the same rays each time the effect is built. Angles up to 180
    // degrees are enough because each ray ellipse reaches out on both sides of the sun.
    FrameRng rng(source.seed);
    for (int i = 0; i < rays; ++i) {
        ray_angles_.push_back(rng.range(0, 180));
        ray_lengths_.push_back(rng.range(0.06, 0.16) * kFrameWidth);
    }
}

void LensFlarePainter::paint(QPainter& painter, int frame) const {
    const double t = double(frame) / std::max(1, frames_ - 1);
    const QPointF sun = on_frame(from_ + (to_ - from_) * ease_in_out(t));
    // Brightest while the sun is well inside the frame.
    const double k = strength_ * (0.75 + 0.25 * std::sin(kPi * t));
    // k is 0.75 * strength at the start and end, rising to full strength at t = 0.5. The layers
    // are a wide halo, a brighter core, a white centre, and a horizontal streak 0.42 of the width
    // long and 9 px high.
    soft_ellipse(painter, sun, QPointF(0.17, 0.17) * kFrameWidth, 0, colour_, 0.24 * k);
    soft_ellipse(painter, sun, QPointF(0.07, 0.07) * kFrameWidth, 0, colour_.lighter(130), 0.75 * k);
    soft_ellipse(painter, sun, QPointF(0.018, 0.018) * kFrameWidth, 0, Qt::white, 0.95 * k);
    soft_ellipse(painter, sun, QPointF(0.42 * kFrameWidth, 9), 0, QColor(200, 225, 255), 0.5 * k);
    for (std::size_t i = 0; i < ray_angles_.size(); ++i) {
        // Each ray turns 20 degrees over the whole effect.
        const double turn = ray_angles_[i] + 20 * t;
        soft_ellipse(painter, sun, QPointF(ray_lengths_[i], 2.2), turn, colour_.lighter(120), 0.32 * k);
    }
    // Ghosts lie on the line from the sun through the middle of the picture.
    const QPointF middle(kFrameWidth / 2.0, kFrameHeight / 2.0);
    // Places above 1 lie beyond the middle, on the far side from the sun; 1.9 lies 0.9 of the
    // sun-to-middle distance past it. Sizes are in pixels, because the painter is scaled by them.
    const double places[] = {0.45, 0.72, 1.25, 1.55, 1.9};
    const double sizes[] = {46, 22, 120, 64, 180};
    for (std::size_t i = 0; i < std::size(places); ++i) {
        const QPointF at = sun + (middle - sun) * places[i];
        // Ghost colours repeat in turn when fewer than five are given.
        const QColor c = ghost_colours_[i % ghost_colours_.size()];
        painter.save();
        painter.translate(at);
        painter.scale(sizes[i], sizes[i]);
        // The gradient radius of 0.5 fits the unit-wide shapes. The faint middle (0.05) and the
        // brighter edge (0.13) make each ghost look like a ring.
        QRadialGradient g(QPointF(0, 0), 0.5);
        g.setColorAt(0, with_alpha(c, 0.05 * k));
        g.setColorAt(0.85, with_alpha(c, 0.13 * k));
        g.setColorAt(1, with_alpha(c, 0));
        painter.setPen(Qt::NoPen);
        painter.setBrush(g);
        // Odd ghosts are six-pointed stars and even ones are circles, each `sizes[i]` pixels
        // across.
        painter.drawPath(i % 2 ? shapes::star(6, 0.87) : [] { QPainterPath p; p.addEllipse(QPointF(0, 0), 0.5, 0.5); return p; }());
        painter.restore();
    }
}

VignettePainter::VignettePainter(const PictureEffectSource& source) {
    const SourceValues v(source.params, "params");
    colour_ = v.colour("colour");
    alpha_ = v.range("alpha");
    period_ = v.number("period", 100);
    inner_ = v.number("inner", 0.55);
}

void VignettePainter::paint(QPainter& painter, int frame) const {
    // breath is 0 at frame 0, 1 at half a period, and 0 again after a full period; with period
    // 100, frame 25 gives 0.5.
    const double breath = 0.5 - 0.5 * std::cos(2 * kPi * frame / period_);
    const double alpha = alpha_.first + (alpha_.second - alpha_.first) * breath;
    painter.save();
    // The gradient's unit circle becomes an ellipse with radii of 0.72 of the width and 0.78 of
    // the height, centred 0.46 of the way down.
    painter.translate(kFrameWidth / 2.0, kFrameHeight * 0.46);
    painter.scale(kFrameWidth * 0.72, kFrameHeight * 0.78);
    QRadialGradient g(QPointF(0, 0), 1);
    g.setColorAt(0, with_alpha(colour_, 0));
    // The gradient is clear out to `inner`, reaches 0.42 of alpha halfway to the rim, and full
    // alpha at the rim; with inner 0.55 the middle stop is at 0.775.
    g.setColorAt(inner_, with_alpha(colour_, 0));
    g.setColorAt((inner_ + 1) / 2, with_alpha(colour_, alpha * 0.42));
    g.setColorAt(1, with_alpha(colour_, alpha));
    painter.setPen(Qt::NoPen);
    painter.setBrush(g);
    // Far enough out to cover the corners.
    painter.drawRect(QRectF(-1.6, -1.6, 3.2, 3.2));
    painter.restore();
}

} // namespace velmora::effectbuild
